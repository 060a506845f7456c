#pragma once
// A picture as the image controls hold it: a bitmap, a JPEG picture or another kind, kept with
// its kind because the texture panel only takes the first two.
#include <QImage>
#include <string>

struct TPicture {
  enum class Kind { Empty, Bitmap, Jpeg, Other };
  Kind kind = Kind::Empty;
  QImage image;  // RGB32

  static TPicture fromBitmap(const QImage& image);
  // Decodes with libjpeg; raises platform::AppError when the data is no readable JPEG.
  static TPicture fromJpeg(const std::string& bytes);
  // By content: JPEG, BMP, or any other format Qt reads (kind Other). Raises platform::AppError.
  static TPicture loadFromFile(const std::string& path);
  static TPicture fromData(const std::string& bytes);

  int width() const { return image.width(); }
  int height() const { return image.height(); }
};
