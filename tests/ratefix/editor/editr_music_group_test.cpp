// The hidden music-question group's two buttons.
#include "platform/audio/virtual_wave_out.h"
#include "ratefix/music/melody.h"
#include "ratefix/music/tone_synth.h"
#include "tests/ratefix/editor/editor_fixture.h"

using ratefix::TQuizFrage;

namespace {

// Replaces the sound output with a virtual one that counts how often it is opened. TearDown runs
// before the members are destroyed, so the sound is shut down while that output is still in place.
class MusicGroupTest : public EditorTest {
 protected:
  void TearDown() override { ratefix::DoneSound(); }
  std::shared_ptr<platform::VirtualWaveOut> backend = std::make_shared<platform::VirtualWaveOut>(1);
  platform::ScopedWaveOutBackend scope{backend};
};

TEST_F(MusicGroupTest, MelodyEditorResultGoesIntoTheCurrentQuestionOnly) {
  load(writeFile("drei.lmq", 3));
  navigate(2);
  int shown = 0;
  // Plays the part of the melody window, which leaves its result in the global CurrentMelody().
  // The button's handler then takes it over into the current question.
  editor->ShowMelodyEditor = [&] {
    ++shown;
    // The melody is shared by the whole program, so notes from earlier use are dropped first.
    ratefix::CurrentMelody() = {};
    ratefix::CurrentMelody().append(5, 2);
    ratefix::CurrentMelody().append(0, 1);
  };
  editor->LMButton3Click();
  EXPECT_EQ(shown, 1);
  const ratefix::TMelody* m = editor->Table().MelodyBlock(2);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->count, 2);
  EXPECT_EQ(m->pairs[0].pitch, 5);
  EXPECT_EQ(m->pairs[1].duration, 1);
  EXPECT_EQ(editor->Table().MelodyBlock(1), nullptr);

  // Overwriting the texts keeps the melody; the melody is never part of the file.
  type(editor->Edit1, "!");
  editor->LMButton2->Click();
  EXPECT_NE(editor->Table().MelodyBlock(2), nullptr);
  std::string out = folder.file("musik.lmq");
  saveTo(out);
  EXPECT_EQ(reread(out).records[1], (TQuizFrage{"Frage 2!", "Richtig 2", "Falsch1 2", "Falsch2 2"}));

  // The digits pass through 5 and 50, both beyond the three questions, so the melody window must
  // not open again.
  typeNumber("50");  // beyond the set
  editor->LMButton3Click();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(editor->Table().MelodyBlock(50), nullptr);
}

TEST_F(MusicGroupTest, ListenPlaysTheMelodyOfTheCurrentQuestionOnly) {
  load(writeFile("drei.lmq", 3));
  ratefix::TMelody melody;
  melody.append(10, 2);
  editor->Table().SetMelodyBlock(3, melody);
  // Without a melody the output isn't even opened.
  editor->LMButton4Click();  // question 1 has no melody
  EXPECT_EQ(backend->openCount(), 0);
  navigate(3);
  editor->LMButton4Click();
  EXPECT_EQ(backend->openCount(), 1);
  EXPECT_TRUE(ratefix::SoundReady());
}

}  // namespace
