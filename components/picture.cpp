/*
 * Turns encoded image bytes into RGB32 pictures that remember which kind of data they came from. A
 * file is read whole and routed by its first two bytes: FF D8 goes to libjpeg, the rest to Qt.
 * Errors inside libjpeg come back by longjmp, become a false return with a message, and leave as
 * platform::AppError.
 */
#include "components/picture.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

#include "platform/core/errors.h"
#include "platform/core/files.h"

namespace {

// base has to stay the first member, because libjpeg only keeps a pointer to it and onJpegError
// casts that pointer back to the whole struct.
struct JpegError {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit does not return, hence the jump. The text is formatted first,
// while the decompressor still exists.
void onJpegError(j_common_ptr info) {
  auto* err = reinterpret_cast<JpegError*>(info->err);
  info->err->format_message(info, err->message);
  std::longjmp(err->jump, 1);
}

// No C++ objects with destructors live across the setjmp below; the rows are written straight
// into the caller's image. Returns false with `message` set when the data is broken.
bool decodeJpeg(const unsigned char* data, size_t size, QImage& out, std::string& message) {
  jpeg_decompress_struct info;
  JpegError err;
  info.err = jpeg_std_error(&err.base);
  err.base.error_exit = onJpegError;
  err.base.output_message = [](j_common_ptr) {};
  if (setjmp(err.jump)) {
    message = err.message;
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGRX;  // the byte order of QImage::Format_RGB32
  jpeg_start_decompress(&info);
  // The output size is known only after jpeg_start_decompress, and is checked before the image is
  // allocated: 16384 x 16384 still passes and takes 1 GiB at 4 bytes a pixel.
  if (info.output_width > 16384 || info.output_height > 16384) {
    message = "Bild zu gro\xDF";
    jpeg_destroy_decompress(&info);
    return false;
  }
  out = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
  // jpeg_read_scanlines advances output_scanline itself, so the loop needs no counter.
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out.scanLine(int(info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

TPicture TPicture::fromBitmap(const QImage& image) {
  TPicture p;
  p.kind = image.isNull() ? Kind::Empty : Kind::Bitmap;
  p.image = image.convertToFormat(QImage::Format_RGB32);
  return p;
}

TPicture TPicture::fromJpeg(const std::string& bytes) {
  TPicture p;
  std::string message;
  QImage img;
  if (!decodeJpeg(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), img, message))
    throw platform::AppError("Fehlerhaftes JPEG-Bild: " + message);
  p.kind = Kind::Jpeg;
  p.image = img;
  return p;
}

TPicture TPicture::fromData(const std::string& bytes) {
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xD8)
    return fromJpeg(bytes);
  QImage img = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()));
  if (img.isNull()) throw platform::AppError("Unbekanntes Bildformat");
  TPicture p = fromBitmap(img);
  // fromBitmap has already set Bitmap; without the "BM" signature, as with a PNG, the kind is
  // corrected to Other.
  if (!(bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M')) p.kind = Kind::Other;
  return p;
}

TPicture TPicture::loadFromFile(const std::string& path) { return fromData(platform::readFile(path)); }
