#pragma once
// The pictures a render tool makes: each one named, and either the same on every run (so a test
// compares it with its reference) or only to look at.
#include <QImage>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace render {

struct Picture {
  std::string name;  // the file name without ".png"
  QImage image;      // RGB32
  bool compared = true;
};

class PictureSet {
 public:
  // The same on every run on Debian 12 with its fonts. Raises std::logic_error for a name taken.
  void add(const std::string& name, const QImage& image);
  // Different from run to run; the caller says why beside the call.
  void addToLookAt(const std::string& name, const QImage& image);

  const std::vector<Picture>& pictures() const { return pictures_; }

 private:
  std::vector<Picture> pictures_;
  void put(const std::string& name, const QImage& image, bool compared);
};

// A group of pictures made in one go, from a fresh session (render_session.h).
struct RenderPage {
  const char* name;  // letters, digits and '_': also the name of its test
  void (*render)(PictureSet& out);
};

// Runs the page in a fresh session. Raises std::runtime_error when the page showed a message
// box or failed to take a picture.
PictureSet renderPage(const RenderPage& page);
// The same for pictures that `render` makes; `name` says what they show, in that error.
PictureSet renderInSession(const std::string& name, const std::function<void(PictureSet& out)>& render);

}  // namespace render
