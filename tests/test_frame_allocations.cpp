// Allocations in the frames of the show (real GL window under xvfb-run): after start-up, the
// capture's loop (loopGoesOn, then drawFrame at fixed steps of demo time) over the whole show.
// This program replaces the global operator new, through which every C++ allocation goes: ours,
// the standard library's and the engine's (its arrays, strings and matrices). Each is charged,
// by its call stack, to one of three:
//  - the GL driver: called from Mesa's driver or from LLVM, which llvmpipe runs to compile
//    shader variants the first time a draw needs them (not ours to avoid);
//  - the engine's scene reset: COpenGLDriver::setMaterial called by CSceneManager::drawAll
//    itself, which starts every drawing of a scene by setting a default SMaterial; its texture
//    layers have no matrices, and the driver's setMaterial then makes one identity matrix per
//    texture unit (Irrlicht 1.8's SMaterialLayer::getTextureMatrix allocates on first use):
//    a fixed 4 a scene drawn, which only drawing scenes without drawAll would avoid;
//  - the rest, ours and the engine's on our behalf, which must be none on the loop's thread;
//    on another (the pictures a scene's prefetch decodes ahead of its load) they are shown.
// malloc is counted too (shown, not checked): C code's allocations, Mesa's on all its threads.
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include "core/demo.h"
#include "core/fx.h"
#include "core/report.h"
#include "fx/schedule.h"
#include "test_support.h"

namespace {

enum Kind { OURS, SCENE_RESET, DRIVER, KINDS };

struct Range {
    std::uintptr_t begin = 0, end = 0;
    bool holds(const void* address) const
    {
        const auto a = reinterpret_cast<std::uintptr_t>(address);
        return a >= begin && a < end;
    }
};

// Where code lies, found once the driver is loaded (classifying starts then).
struct CodeMap {
    Range driver[32]; // libLLVM and Mesa's driver
    int driverCount = 0;
    Range standardLibrary[4];
    int standardLibraryCount = 0;
    Range setMaterial, drawAll, addDynamicLight, lightRender;
};
CodeMap code;
std::atomic<bool> classifying{false};
std::atomic<bool> loadingRow{false}; // a row's load: counted apart, its stacks not kept
std::atomic<long> calls[KINDS] = {};
std::atomic<long> mallocCalls{0};
std::atomic<long> awayCalls{0}; // ours on a thread other than the loop's
std::thread::id loopThread;

// The stacks of the first allocations charged to us, for the failure message.
constexpr int KEPT_STACKS = 8, STACK_DEPTH = 12;
void* keptStacks[KEPT_STACKS][STACK_DEPTH];
int keptDepths[KEPT_STACKS];
std::atomic<int> keptCount{0};

bool inAny(const Range* ranges, int count, const void* address)
{
    for (int i = 0; i < count; ++i)
        if (ranges[i].holds(address))
            return true;
    return false;
}

int addSegments(dl_phdr_info* info, size_t, void*)
{
    const char* name = info->dlpi_name;
    const bool driver = std::strstr(name, "libLLVM") || std::strstr(name, "_dri.so") || std::strstr(name, "libgallium");
    const bool standard = std::strstr(name, "libstdc++");
    for (int i = 0; i < info->dlpi_phnum && (driver || standard); ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X))
            continue;
        Range range{info->dlpi_addr + segment.p_vaddr, info->dlpi_addr + segment.p_vaddr + segment.p_memsz};
        if (driver && code.driverCount < 32)
            code.driver[code.driverCount++] = range;
        if (standard && code.standardLibraryCount < 4)
            code.standardLibrary[code.standardLibraryCount++] = range;
    }
    return 0;
}

Range functionRange(const char* mangledName)
{
    void* address = dlsym(RTLD_DEFAULT, mangledName);
    Dl_info info;
    ElfW(Sym)* symbol = nullptr;
    if (!address || !dladdr1(address, &info, reinterpret_cast<void**>(&symbol), RTLD_DL_SYMENT) || !symbol)
        return {};
    const auto begin = reinterpret_cast<std::uintptr_t>(address);
    return {begin, begin + symbol->st_size};
}

void mapCode()
{
    dl_iterate_phdr(addSegments, nullptr);
    code.setMaterial = functionRange("_ZN3irr5video13COpenGLDriver11setMaterialERKNS0_9SMaterialE");
    code.drawAll = functionRange("_ZN3irr5scene13CSceneManager7drawAllEv");
    code.addDynamicLight = functionRange("_ZN3irr5video13COpenGLDriver15addDynamicLightERKNS0_6SLightE");
    code.lightRender = functionRange("_ZN3irr5scene15CLightSceneNode6renderEv");
    void* warm[2];
    backtrace(warm, 2); // its first call loads the unwinder, which allocates
}

// frames[0] is operator new; the first caller outside the standard library decides.
Kind kindOf(void* const* frames, int depth)
{
    int i = 1;
    while (i < depth && inAny(code.standardLibrary, code.standardLibraryCount, frames[i]))
        ++i;
    for (int j = i; j < depth; ++j)
        if (inAny(code.driver, code.driverCount, frames[j]))
            return DRIVER;
    if (i + 1 < depth && code.setMaterial.holds(frames[i]) && code.drawAll.holds(frames[i + 1]))
        return SCENE_RESET;
    if (i + 2 < depth && code.addDynamicLight.holds(frames[i]) && code.lightRender.holds(frames[i + 1])
        && code.drawAll.holds(frames[i + 2]))
        return SCENE_RESET;
    return OURS;
}

__attribute__((noinline)) void countNew()
{
    if (!classifying.load(std::memory_order_relaxed)) {
        calls[OURS].fetch_add(1, std::memory_order_relaxed);
        return;
    }
    void* frames[STACK_DEPTH];
    const int depth = backtrace(frames, STACK_DEPTH);
    // frames[0] is this function.
    const Kind kind = kindOf(frames + 1, depth - 1);
    if (kind == OURS && std::this_thread::get_id() != loopThread) {
        awayCalls.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    calls[kind].fetch_add(1, std::memory_order_relaxed);
    if (kind != OURS || loadingRow.load(std::memory_order_relaxed))
        return;
    const int slot = keptCount.fetch_add(1);
    if (slot < KEPT_STACKS) {
        std::memcpy(keptStacks[slot], frames, sizeof frames);
        keptDepths[slot] = depth;
    }
}

} // namespace

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);

void* malloc(std::size_t size)
{
    mallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size)
{
    mallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* old, std::size_t size)
{
    mallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(old, size);
}
}

__attribute__((noinline)) void* operator new(std::size_t size)
{
    countNew();
    if (void* p = __libc_malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    countNew();
    return __libc_malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept { return operator new(size, nothrow); }
// The replaced operators hand out malloc's memory: free gives it back.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// The counts at one moment.
struct Counts {
    long kinds[KINDS];
    long mallocs;
    static Counts now()
    {
        Counts c{};
        for (int k = 0; k < KINDS; ++k)
            c.kinds[k] = calls[k].load();
        c.mallocs = mallocCalls.load();
        return c;
    }
    Counts operator-(const Counts& other) const
    {
        Counts c{};
        for (int k = 0; k < KINDS; ++k)
            c.kinds[k] = kinds[k] - other.kinds[k];
        c.mallocs = mallocs - other.mallocs;
        return c;
    }
    Counts operator+(const Counts& other) const
    {
        Counts c{};
        for (int k = 0; k < KINDS; ++k)
            c.kinds[k] = kinds[k] + other.kinds[k];
        c.mallocs = mallocs + other.mallocs;
        return c;
    }
};

// Allocations counted inside one part of the frames, and in how many frames. The first frame
// is kept apart: there the engine may grow what it keeps from frame to frame (a scene manager's
// render lists, first filled at the scene's show positions; the driver's copy of the last
// material) to its size; from the second frame on, nothing of ours may allocate.
struct Tally {
    long frames = 0;
    long kinds[KINDS] = {};
    long mallocs = 0;
    long firstFrameOurs = 0;

    // One more frame, which allocated `delta`.
    void add(const Counts& delta)
    {
        for (int k = 0; k < KINDS; ++k)
            kinds[k] += delta.kinds[k];
        mallocs += delta.mallocs;
        if (frames++ == 0) {
            firstFrameOurs = delta.kinds[OURS];
            kinds[OURS] -= delta.kinds[OURS];
        }
    }
    void add(const Counts& from, const Counts& to) { add(to - from); }
    // Everything counted, first frame and all.
    Counts total() const
    {
        Counts c{};
        for (int k = 0; k < KINDS; ++k)
            c.kinds[k] = kinds[k];
        c.kinds[OURS] += firstFrameOurs;
        c.mallocs = mallocs;
        return c;
    }
};

// Charges each row's render to the row, and keeps apart what loading and releasing the rows as
// the show comes to them and leaves them allocates (a row's init and prewarm, its deinit, done at
// a hand-over).
class RowCounter : public FxProbe {
public:
    explicit RowCounter(int rows) : rows(static_cast<size_t>(rows)) {}
    void before(int, Phase phase) override
    {
        if (phase == RENDER)
            start = Counts::now();
        else if (phase != FINISH) {
            loadStart = Counts::now();
            loadingRow = true;
        }
    }
    void after(int row, Phase phase) override
    {
        if (phase == RENDER) {
            Counts delta = Counts::now() - start;
            // A release resets the engine's copy of the last material (the scene manager's
            // removeAll sets a default one), which the next drawing makes again: 2 copies of
            // its texture matrices, once, in the frames of a hand-over.
            if (handOver) {
                handOverOurs.kinds[OURS] += delta.kinds[OURS];
                delta.kinds[OURS] = 0;
            }
            rows[static_cast<size_t>(row)].add(delta);
        } else if (phase != FINISH) {
            loading = loading + (Counts::now() - loadStart);
            loadingRow = false;
            loads += phase == PREWARM;
            handOver = true;
        }
    }
    void stepDone(const char*) override {}

    // The rows' allocations so far, first frames and all.
    Counts total() const
    {
        Counts all{};
        for (const Tally& t : rows)
            all = all + t.total();
        return all;
    }
    // The rows' allocations of ours after their first frames.
    long laterOurs() const
    {
        long ours = 0;
        for (const Tally& t : rows)
            ours += t.kinds[OURS];
        return ours;
    }

    std::vector<Tally> rows;
    Counts loading{}; // every row's load, together
    long loads = 0;
    // Set by a load or a release, cleared by the loop once the frame after it is drawn: the
    // frames of a hand-over, whose renders' allocations of ours are counted apart.
    bool handOver = false;
    Counts handOverOurs{};

private:
    Counts start{};
    Counts loadStart{};
};

void printTally(const char* name, const Tally& t)
{
    const double frames = t.frames > 0 ? static_cast<double>(t.frames) : 1.0;
    std::printf("%-16s %6ld %8ld %10.2f %12.2f %10.2f %12.2f\n", name, t.frames, t.firstFrameOurs,
                t.kinds[OURS] / frames, t.kinds[SCENE_RESET] / frames, t.kinds[DRIVER] / frames, t.mallocs / frames);
}

// The demo at 640x360 and its frames every 100 ms of the show, as the capture draws them: what a
// frame allocates does not follow its size, and a quarter of the pixels is most of the time saved.
TEST(FrameAllocations, NoneOfOursInAFrameOfTheShowAfterStartUp)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1); // as the capture: no sound card, no box
    setReportSink(reportToStderr);
    const Schedule schedule = showSchedule();
    ASSERT_TRUE(startDemo(schedule, "w", irr::core::dimension2du(640, 360)));
    mapCode();
    ASSERT_GT(code.driverCount, 0) << "the GL driver's code was not found";
    ASSERT_GT(code.setMaterial.end, 0u) << "the engine's setMaterial was not found";
    for (const Range* range : {&code.setMaterial, &code.drawAll, &code.addDynamicLight, &code.lightRender})
        ASSERT_GT(range->end, 0u) << "an engine function the test names was not found";
    RowCounter counter(schedule.count);
    Tally loop, frame;
    std::vector<int> allocatingFrames;
    allocatingFrames.reserve(20);
    setFxProbe(&counter);
    loopThread = std::this_thread::get_id();
    classifying = true;
    for (int timeMs = 0; timeMs <= static_cast<int>(schedule.length * 1000) + 100; timeMs += 100) {
        const Counts beforeLoop = Counts::now();
        if (!loopGoesOn())
            break;
        const Counts beforeFrame = Counts::now();
        loop.add(beforeLoop, beforeFrame);
        const Counts rowsBefore = counter.total() + counter.loading + counter.handOverOurs;
        const long oursBefore = counter.laterOurs() + frame.kinds[OURS] + loop.kinds[OURS];
        const bool handOverBefore = counter.handOver;
        drawFrame(timeMs);
        if (handOverBefore)
            counter.handOver = false;
        // The frame's own part: what the rows' renders did not allocate.
        frame.add(Counts::now() - beforeFrame - (counter.total() + counter.loading + counter.handOverOurs - rowsBefore));
        const long ours = counter.laterOurs() + frame.kinds[OURS] + loop.kinds[OURS] - oursBefore;
        if (ours > 0 && allocatingFrames.size() < 20) {
            allocatingFrames.push_back(timeMs);
            allocatingFrames.push_back(static_cast<int>(ours));
        }
    }
    classifying = false;
    setFxProbe(nullptr);
    std::printf("allocations per frame, operator new (ours and the engine's; the engine's scene reset; the GL\n"
                "driver) and malloc (all, C code and every thread):\n");
    std::printf("%-16s %6s %8s %10s %12s %10s %12s\n", "part", "frames", "1st ours", "new, ours", "drawAll own",
                "driver", "malloc");
    printTally("loopGoesOn", loop);
    printTally("drawFrame, rest", frame);
    for (int i = 0; i < schedule.count; ++i)
        printTally(schedule.rows[i].name, counter.rows[static_cast<size_t>(i)]);
    std::printf("rows loaded as the show came to them: %ld, %ld allocations of ours in all; in the renders\n"
                "of the frames of a hand-over: %ld; on other threads (prefetches): %ld\n",
                counter.loads, counter.loading.kinds[OURS], counter.handOverOurs.kinds[OURS], awayCalls.load());
    stopDemo();

    EXPECT_GT(frame.frames, 1900);
    EXPECT_EQ(loop.kinds[OURS], 0);
    EXPECT_EQ(frame.kinds[OURS], 0);
    for (int i = 0; i < schedule.count; ++i)
        EXPECT_EQ(counter.rows[static_cast<size_t>(i)].kinds[OURS], 0) << schedule.rows[i].name;
    for (size_t i = 0; i + 1 < allocatingFrames.size(); i += 2)
        ADD_FAILURE() << "the frame at " << allocatingFrames[i] << " ms allocates " << allocatingFrames[i + 1] << " times";
    for (int i = 0; i < keptCount.load() && i < KEPT_STACKS; ++i) {
        std::fprintf(stderr, "an allocation of ours:\n");
        backtrace_symbols_fd(keptStacks[i], keptDepths[i], 2);
    }
}

} // namespace
