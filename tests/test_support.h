// Shared test helpers: the engine's null device as the global `device`, captured reports,
// and small file helpers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

class Fx;
// Copies timeline row `row`'s four times into `fx`, as the init pass does; false when the
// row is not named `name`.
bool takeRowTimes(Fx& fx, int row, const char* name);

// A fresh, empty folder under the system temporary folder.
std::string makeTempFolder();
std::string readFile(const std::string& path);
