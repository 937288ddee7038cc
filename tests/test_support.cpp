// Shared test helpers.
#include "test_support.h"

#include <irrlicht.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/demo.h"
#include "core/fx.h"
#include "core/report.h"
#include "fx/scene_fx.h"
#include "fx/schedule.h"

namespace {
// Sets up and tears down the test fixtures and collects error reports. The fixtures build on each
// other: the null device, then the archive, then one scene effect, each SetUp running its base's
// first and teardown going the other way. Reports arrive through a plain function, so they land in
// one list shared by every ReportCapture, which a new capture empties. The scene helpers go
// through smgr, so open() must have succeeded before they are called.
std::vector<Report> captured;
ReportSink previousSink = nullptr;

void record(const char* caption, const char* text)
{
    captured.push_back({caption, text});
}
}

ReportCapture::ReportCapture()
{
    captured.clear();
    previousSink = setReportSink(record);
}

ReportCapture::~ReportCapture()
{
    setReportSink(previousSink);
}

const std::vector<Report>& ReportCapture::reports() const
{
    return captured;
}

int ReportCapture::count(const std::string& text) const
{
    int n = 0;
    for (const Report& r : captured)
        n += r.text == text;
    return n;
}

void NullDeviceTest::SetUp()
{
    irr::SIrrlichtCreationParameters params;
    params.DriverType = irr::video::EDT_NULL;
    params.WindowSize = irr::core::dimension2du(1280, 720);
    params.LoggingLevel = irr::ELL_NONE;
    device = irr::createDeviceEx(params);
    ASSERT_NE(device, nullptr);
}

void NullDeviceTest::TearDown()
{
    // googletest runs TearDown even after a fatal failure in SetUp, so device can be null here.
    if (device)
        device->drop();
    device = nullptr;
}

void ArchiveTest::SetUp()
{
    NullDeviceTest::SetUp();
    ASSERT_TRUE(device->getFileSystem()->addFileArchive("data/oldies.zip", false, false, irr::io::EFAT_ZIP))
        << "run from the build folder";
}

std::vector<std::string> archivedFiles(const std::string& ending)
{
    std::vector<std::string> files;
    irr::io::IFileSystem* fs = device->getFileSystem();
    for (irr::u32 a = 0; a < fs->getFileArchiveCount(); ++a) {
        const irr::io::IFileList* list = fs->getFileArchive(a)->getFileList();
        for (irr::u32 i = 0; i < list->getFileCount(); ++i) {
            const std::string name = list->getFullFileName(i).c_str();
            // The size test comes first because the subtraction is unsigned and would wrap for a
            // shorter name. A name equal to the ending is left out too.
            if (name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
                files.push_back(name);
        }
    }
    return files;
}

// The times are copied before the name is compared, so fx is changed even when the result is
// false; row must be a valid index.
bool takeRowTimes(Fx& fx, int row, const char* name)
{
    const TimelineEntry& entry = timeline[row];
    fx.showStart = entry.showStart;
    fx.showEnd = entry.showEnd;
    fx.holdStart = entry.holdStart;
    fx.holdEnd = entry.holdEnd;
    return std::string(entry.name) == name;
}

SceneEffectTest::SceneEffectTest(Fx& fx, const char* row, bool openAtSetUp)
    : fx(fx), row(row), openAtSetUp(openAtSetUp)
{
}

void SceneEffectTest::SetUp()
{
    ArchiveTest::SetUp();
    int index = 0;
    while (index < TIMELINE_ROWS && std::string(timeline[index].name) != row)
        ++index;
    // Stops before takeRowTimes would read past the table: an unknown name leaves index at
    // TIMELINE_ROWS.
    ASSERT_LT(index, TIMELINE_ROWS) << "no timeline row " << row;
    takeRowTimes(fx, index, row);
    if (openAtSetUp)
        open();
}

void SceneEffectTest::TearDown()
{
    // The effect is released while the device still exists; the base TearDown drops it.
    fx.deinit();
    ArchiveTest::TearDown();
}

void SceneEffectTest::open()
{
    ASSERT_TRUE(fx.init());
    smgr = sceneManagerOf(fx);
    ASSERT_NE(smgr, nullptr);
    path.clear();
    collectScenePath(smgr, path);
}

void SceneEffectTest::renderAt(double seconds, int ms)
{
    fx.render(seconds, ms);
}

void SceneEffectTest::renderAt(double seconds)
{
    // Rounds to the nearest millisecond: 0.0166 s gives 17, not 16.
    renderAt(seconds, static_cast<int>(std::lround(seconds * 1000)));
}

irr::core::vector3df SceneEffectTest::turnRate(const char* name, double from, double to)
{
    renderAt(from);
    const irr::core::vector3df before = node(name)->getRotation();
    renderAt(to);
    irr::core::vector3df turn = node(name)->getRotation() - before;
    // Brings each difference into -180 to 180: from 350 to 10 degrees is -340, which rounds to -1
    // turn and becomes 20.
    for (irr::f32* angle : {&turn.X, &turn.Y, &turn.Z})
        *angle -= 360 * std::round(*angle / 360);
    return turn / static_cast<irr::f32>(to - from);
}

irr::scene::ISceneNode* SceneEffectTest::node(const char* name) const
{
    return smgr->getSceneNodeFromName(name);
}

irr::scene::ICameraSceneNode* SceneEffectTest::camera() const
{
    return smgr->getActiveCamera();
}

std::string makeTempFolder()
{
    char pattern[] = "/tmp/jubilee-test-XXXXXX";
    // mkdtemp fills in the X's in place, so pattern must be a writable array; the result is copied
    // out before it goes.
    const char* folder = mkdtemp(pattern);
    return folder ? folder : "";
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}
