// Shared test helpers: the engine's null device as the global `device`, captured reports,
// and small file helpers.
#pragma once

#include <gtest/gtest.h>

#include <irrlicht.h>

#include <string>
#include <vector>

#include "fx/scene_path.h"

struct Report {
    std::string caption;
    std::string text;
};

// Records every reportError while alive (nothing reaches a message box).
class ReportCapture {
public:
    ReportCapture();
    ~ReportCapture();
    const std::vector<Report>& reports() const;
    int count(const std::string& text) const;
};

// Creates a null device as the global `device` for the test, and drops it afterwards.
class NullDeviceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    ReportCapture reports;
};

// A null device with data/oldies.zip mounted as the demo mounts it: for the scene effects.
class ArchiveTest : public NullDeviceTest {
protected:
    void SetUp() override;
};

// The full names of every file in the mounted archives whose name ends with `ending`.
std::vector<std::string> archivedFiles(const std::string& ending);

class Fx;
// Copies timeline row `row`'s four times into `fx`, as the init pass does; false when the
// row is not named `name`.
bool takeRowTimes(Fx& fx, int row, const char* name);

// A scene effect on the null device with data/oldies.zip mounted, shared by the tests of the
// seven scenes: the effect's timeline row (found by name) gives it its times; with
// `openAtSetUp` its init runs in SetUp. TearDown releases it.
class SceneEffectTest : public ArchiveTest {
protected:
    SceneEffectTest(Fx& fx, const char* row, bool openAtSetUp = true);
    void SetUp() override;
    void TearDown() override;
    // Runs init and takes the scene manager and its marker path; fails the test when either fails.
    void open();
    // Renders the effect at `seconds` (`ms` in whole milliseconds).
    void renderAt(double seconds, int ms);
    // The same with the clock at `seconds` rounded to whole milliseconds.
    void renderAt(double seconds);
    // How fast node `name` turns about each axis, in degrees per second, from a render at
    // `from` to one at `to` (seconds): angles are compared modulo 360, so the node must turn
    // less than half a turn between the two.
    irr::core::vector3df turnRate(const char* name, double from, double to);
    irr::scene::ISceneNode* node(const char* name) const;
    irr::scene::ICameraSceneNode* camera() const;

    Fx& fx;
    const char* row;
    bool openAtSetUp;
    irr::scene::ISceneManager* smgr = nullptr; // after open
    ScenePath path;                            // the scene's markers, after open
};

// A fresh, empty folder under the system temporary folder.
std::string makeTempFolder();
std::string readFile(const std::string& path);
