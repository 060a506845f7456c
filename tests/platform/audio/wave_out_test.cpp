/*
 * The tests check the wave-out functions on a virtual backend with two devices. A buffer passes
 * through prepare, write, done and unprepare, and its header's flags follow that path; the
 * callback reports each step of the device to a Recorder. By default a test decides through finish
 * or finishAll when buffers end, so queue states can be examined in between. A device must be
 * reset before it can be closed with buffers in its queue.
 */
#include "platform/audio/wave_out.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/virtual_wave_out.h"

using namespace platform;

namespace {

struct Event {
  uint32_t message;
  // Meaningful for WOM_DONE, where the first parameter is the finished buffer's header.
  WaveHeader* header;
  std::thread::id thread;
};

// Collects the callback's messages. The audio thread adds events while the test reads them, so
// both sides take the mutex.
struct Recorder {
  std::mutex mutex;
  std::vector<Event> events;
  static void callback(HWAVEOUT, uint32_t message, uintptr_t instance, uintptr_t p1, uintptr_t) {
    auto* r = reinterpret_cast<Recorder*>(instance);
    std::lock_guard lock(r->mutex);
    r->events.push_back({message, reinterpret_cast<WaveHeader*>(p1), std::this_thread::get_id()});
  }
  // Returns a copy and leaves the events in place, so the caller can go through them without
  // holding the lock.
  std::vector<Event> take() {
    std::lock_guard lock(mutex);
    return events;
  }
  int count(uint32_t message) {
    int n = 0;
    for (const Event& e : take()) n += e.message == message;
    return n;
  }
};

// The header points into the object's own string. A short string keeps its bytes inside the
// object, so a Buffer must not be moved or copied once built.
struct Buffer {
  std::string bytes;
  WaveHeader header;
  explicit Buffer(std::string b) : bytes(std::move(b)) {
    header.data = bytes.data();
    header.bufferLength = uint32_t(bytes.size());
  }
};

class WaveOutTest : public ::testing::Test {
 protected:
  std::shared_ptr<VirtualWaveOut> backend = std::make_shared<VirtualWaveOut>(2);
  ScopedWaveOutBackend scope{backend};
  Recorder recorder;
  WaveFormat format = pcmFormat(44100, 16, 2);
  HWAVEOUT device = nullptr;
  std::deque<Buffer> buffers;  // outlive the device, which may still hold them at TearDown

  // Adding at the end of a deque leaves the existing elements where they are, so references and
  // the headers' data pointers stay valid.
  Buffer& buffer(std::string bytes) { return buffers.emplace_back(std::move(bytes)); }

  void open() {
    ASSERT_EQ(waveOutOpen(&device, WAVE_MAPPER, &format, &Recorder::callback,
                          reinterpret_cast<uintptr_t>(&recorder), CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
  }
  void queue(Buffer& b) {
    ASSERT_EQ(waveOutPrepareHeader(device, &b.header), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(device, &b.header), MMSYSERR_NOERROR);
  }
  // The reset hands back buffers still queued, without which the close would be refused. The
  // recorder still exists at this point, so late callbacks reach a live object.
  void TearDown() override {
    if (device) {
      waveOutReset(device);
      waveOutClose(device);
    }
  }
};

TEST_F(WaveOutTest, BuffersFinishInOrderOnTheAudioThread) {
  open();
  Buffer &a = buffer("abcd"), &b = buffer("efgh"), &c = buffer("ijkl");
  for (Buffer* x : {&a, &b, &c}) queue(*x);
  EXPECT_EQ(a.header.flags & (WHDR_INQUEUE | WHDR_PREPARED), WHDR_INQUEUE | WHDR_PREPARED);
  auto dev = backend->last();
  // Only a and b finish; c stays in the queue. The events are read right afterwards, so this
  // relies on finish returning after the callbacks have run.
  EXPECT_EQ(dev->finish(2), 2u);
  auto events = recorder.take();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].message, WOM_OPEN);
  EXPECT_EQ(events[1].header, &a.header);
  EXPECT_EQ(events[2].header, &b.header);
  for (int i : {1, 2}) {
    EXPECT_EQ(events[i].message, WOM_DONE);
    // The callback must not run on the thread that called finish.
    EXPECT_NE(events[i].thread, std::this_thread::get_id());
  }
  EXPECT_TRUE(a.header.flags & WHDR_DONE);
  EXPECT_FALSE(a.header.flags & WHDR_INQUEUE);
  EXPECT_EQ(dev->playedBytes(), "abcdefgh");
  EXPECT_EQ(dev->writtenBytes(), "abcdefghijkl");
}

TEST_F(WaveOutTest, ResetReportsEveryQueuedBufferDoneAndAllowsClosing) {
  open();
  Buffer &a = buffer("12"), &b = buffer("34"), &c = buffer("56");
  for (Buffer* x : {&a, &b, &c}) queue(*x);
  // A refused close leaves the device open and its queue intact, as the reset that follows shows.
  EXPECT_EQ(waveOutClose(device), WAVERR_STILLPLAYING);
  EXPECT_EQ(waveOutUnprepareHeader(device, &b.header), WAVERR_STILLPLAYING);
  EXPECT_EQ(waveOutReset(device), MMSYSERR_NOERROR);
  // Counted without waiting: all three callbacks have run by the time waveOutReset returns.
  EXPECT_EQ(recorder.count(WOM_DONE), 3);
  for (Buffer* x : {&a, &b, &c}) {
    EXPECT_EQ(x->header.flags & (WHDR_DONE | WHDR_INQUEUE), WHDR_DONE);
    EXPECT_EQ(waveOutUnprepareHeader(device, &x->header), MMSYSERR_NOERROR);
  }
  EXPECT_EQ(backend->last()->finishAll(), 0u);
  EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
  EXPECT_EQ(recorder.count(WOM_CLOSE), 1);
  EXPECT_FALSE(backend->last()->isOpen());
  // A closed handle must be recognised as such, even with a header that was valid before.
  EXPECT_EQ(waveOutWrite(device, &a.header), MMSYSERR_INVALHANDLE);
  // Keeps TearDown from resetting and closing the device a second time.
  device = nullptr;
}

TEST_F(WaveOutTest, MisusedHeadersAreRefused) {
  open();
  Buffer& a = buffer("xy");
  EXPECT_EQ(waveOutWrite(device, &a.header), WAVERR_UNPREPARED);
  queue(a);
  EXPECT_EQ(waveOutWrite(device, &a.header), WAVERR_STILLPLAYING);
  EXPECT_EQ(waveOutWrite(device, nullptr), MMSYSERR_INVALPARAM);
  // A length of 10 with no data behind it is refused at the prepare step.
  WaveHeader noData;
  noData.bufferLength = 10;
  EXPECT_EQ(waveOutPrepareHeader(device, &noData), MMSYSERR_INVALPARAM);
  // Only the write made by queue reached the device; the three refused ones were stopped before
  // it.
  EXPECT_EQ(backend->last()->writeCount(), 1u);
}

TEST_F(WaveOutTest, OpenChecksDeviceAndFormat) {
  struct Case {
    uint32_t id;
    WaveFormat format;
    uint32_t flags;
    MMRESULT expected;
  };
  WaveFormat notPcm = format;
  notPcm.formatTag = 3;
  WaveFormat badAlign = format;
  // 16-bit stereo needs 2 * 2 = 4 bytes per frame, so 3 contradicts the other fields.
  badAlign.blockAlign = 3;
  for (const Case& c : {Case{0, format, CALLBACK_FUNCTION, MMSYSERR_NOERROR},
                        Case{1, pcmFormat(22050, 8, 1), CALLBACK_FUNCTION, MMSYSERR_NOERROR},
                        Case{2, format, CALLBACK_FUNCTION, MMSYSERR_BADDEVICEID},
                        Case{0, notPcm, CALLBACK_FUNCTION, WAVERR_BADFORMAT},
                        Case{0, badAlign, CALLBACK_FUNCTION, WAVERR_BADFORMAT},
                        Case{0, pcmFormat(44100, 24, 2), CALLBACK_FUNCTION, WAVERR_BADFORMAT},
                        Case{0, format, 0x00010000, MMSYSERR_INVALFLAG}}) {
    // Stays null when the open is refused, so only devices really opened are closed below.
    HWAVEOUT d = nullptr;
    EXPECT_EQ(waveOutOpen(&d, c.id, &c.format, nullptr, 0, c.flags), c.expected) << "device " << c.id;
    if (d) {
      EXPECT_EQ(waveOutClose(d), MMSYSERR_NOERROR);
    }
  }
  // A query checks device and format without opening anything, so no place for a handle is needed
  // and the count stays at the two successful cases.
  EXPECT_EQ(waveOutOpen(nullptr, 0, &format, nullptr, 0, WAVE_FORMAT_QUERY), MMSYSERR_NOERROR);
  EXPECT_EQ(backend->openCount(), 2);
}

TEST_F(WaveOutTest, CapabilitiesComeFromTheBackend) {
  backend->device(1).formats = WAVE_FORMAT_1M08;
  backend->device(1).name = "Zweites Ger\xE4t";
  EXPECT_EQ(waveOutGetNumDevs(), 2u);
  WaveOutCaps caps;
  ASSERT_EQ(waveOutGetDevCaps(1, &caps), MMSYSERR_NOERROR);
  EXPECT_EQ(caps.formats, WAVE_FORMAT_1M08);
  EXPECT_STREQ(caps.name, "Zweites Ger\xE4t");
  // WAVE_MAPPER is accepted although it is no index below the device count, unlike 2, which is the
  // first index out of range.
  EXPECT_EQ(waveOutGetDevCaps(WAVE_MAPPER, &caps), MMSYSERR_NOERROR);
  EXPECT_EQ(waveOutGetDevCaps(2, &caps), MMSYSERR_BADDEVICEID);
}

TEST_F(WaveOutTest, ErrorTextsAreGermanAndCarryTheBackendDetail) {
  EXPECT_EQ(waveOutErrorText(WAVERR_BADFORMAT), "Das Format wird nicht unterst\xFCtzt.");
  backend->device(WAVE_MAPPER).openResult = MMSYSERR_ALLOCATED;
  backend->device(WAVE_MAPPER).openDetail = "SDL: busy";
  HWAVEOUT d = nullptr;
  EXPECT_EQ(waveOutOpen(&d, WAVE_MAPPER, &format, nullptr, 0, 0), MMSYSERR_ALLOCATED);
  // The backend's detail is added in brackets for the error code that the open returned; another
  // code's text stays plain.
  EXPECT_EQ(waveOutErrorText(MMSYSERR_ALLOCATED), "Das Ger\xE4t wird bereits verwendet. (SDL: busy)");
  EXPECT_EQ(waveOutErrorText(MMSYSERR_NODRIVER), "Es ist kein Ger\xE4tetreiber vorhanden.");

  // Room for seven characters and the terminator, so the text is cut just before the umlaut.
  char text[8];
  EXPECT_EQ(waveOutGetErrorText(MMSYSERR_ALLOCATED, text, sizeof text), MMSYSERR_NOERROR);
  EXPECT_STREQ(text, "Das Ger");
  EXPECT_EQ(waveOutGetErrorText(12345, text, sizeof text), MMSYSERR_BADERRNUM);
}

TEST_F(WaveOutTest, RealTimeDeviceFinishesBuffersByItself) {
  backend->setMode(VirtualDevice::Mode::RealTime, 50.0);
  std::atomic<int> done{0};
  struct Counter {
    // Runs on the audio thread while the test polls the counter, which is why it is atomic.
    static void cb(HWAVEOUT, uint32_t m, uintptr_t inst, uintptr_t, uintptr_t) {
      if (m == WOM_DONE) ++*reinterpret_cast<std::atomic<int>*>(inst);
    }
  };
  format = pcmFormat(22050, 8, 1);
  ASSERT_EQ(waveOutOpen(&device, WAVE_MAPPER, &format, &Counter::cb, reinterpret_cast<uintptr_t>(&done),
                        CALLBACK_FUNCTION),
            MMSYSERR_NOERROR);
  Buffer &a = buffer(std::string(2205, 'a')), &b = buffer(std::string(2205, 'b'));  // 0.1 s each, 2 ms at speed 50
  queue(a);
  queue(b);
  // Polls for about 5 s at least before giving up, far more than the few milliseconds the two
  // buffers need.
  for (int i = 0; i < 5000 && done < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(done, 2);
  EXPECT_EQ(backend->last()->playedBytes(), a.bytes + b.bytes);
}

}  // namespace
