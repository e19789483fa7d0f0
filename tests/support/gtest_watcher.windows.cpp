// Linked into every test program on Windows: the program starts GoogleTest's watcher thread
// before its first test and waits until that thread is running.
//
// GoogleTest keeps a thread's own values there (the SCOPED_TRACE stack, the result reporter)
// with a watcher thread, which it starts the first time the thread uses one, to free them when
// the thread ends. Under Wine, a program that ends while its watcher is still starting can die
// at exit, after printing PASSED: Wine ends the thread with a signal before the thread has set
// up what Wine's signal handlers need (its %gs), and the handler faults (SIGSEGV, rc 139). A
// thread that has reached DLL_THREAD_ATTACH is past that point, so the wait ends there.
#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Set once a thread other than the main one has started.
HANDLE g_threadStarted = CreateEventW(nullptr, TRUE, FALSE, nullptr);

// The loader calls this for the program's image as every thread starts and ends.
void NTAPI OnThreadEvent(PVOID /*image*/, DWORD reason, PVOID /*reserved*/) {
    if (reason == DLL_THREAD_ATTACH && g_threadStarted != nullptr) {
        SetEvent(g_threadStarted);
    }
}

class WatcherStarted : public testing::Environment {
  public:
    void SetUp() override {
        ASSERT_NE(g_threadStarted, nullptr) << "cannot create an event (" << GetLastError() << ")";
        {
            // The main thread's first value: GoogleTest starts its watcher now.
            const testing::ScopedTrace first(__FILE__, __LINE__, "GoogleTest's watcher thread");
        }
        constexpr DWORD kWaitMilliseconds = 60'000;
        EXPECT_EQ(WaitForSingleObject(g_threadStarted, kWaitMilliseconds), WAIT_OBJECT_0)
            << "GoogleTest's watcher thread did not start within a minute";
    }
};

testing::Environment* const kWatcherStarted = testing::AddGlobalTestEnvironment(new WatcherStarted);

}  // namespace

// The loader finds TLS callbacks in the .CRT$XL* sections, between the C runtime's own.
extern "C" __attribute__((section(".CRT$XLF"), used))
const PIMAGE_TLS_CALLBACK vessa_on_thread_event = OnThreadEvent;
