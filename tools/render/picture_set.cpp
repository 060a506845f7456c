/*
 * Collects named pictures and runs the function that makes them inside a fresh session.
 */
#include "tools/render/picture_set.h"

#include <stdexcept>

#include "tools/render/render_session.h"

namespace render {

void PictureSet::add(const std::string& name, const QImage& image) { put(name, image, true); }

void PictureSet::addToLookAt(const std::string& name, const QImage& image) { put(name, image, false); }

void PictureSet::put(const std::string& name, const QImage& image, bool compared) {
  // Compared and look-at pictures share one set of names.
  for (const Picture& p : pictures_)
    if (p.name == name) throw std::logic_error("two pictures named " + name);
  pictures_.push_back({name, image.convertToFormat(QImage::Format_RGB32), compared});
}

PictureSet renderPage(const RenderPage& page) { return renderInSession(page.name, page.render); }

PictureSet renderInSession(const std::string& name, const std::function<void(PictureSet& out)>& render) {
  PictureSet out;
  RenderSession session;
  render(out);
  // Checked after drawing, so a page that showed an unexpected message box raises an error and
  // returns no pictures.
  session.check(name);
  return out;
}

}  // namespace render
