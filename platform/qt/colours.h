#pragma once
// The named colours of the windows this system draws, as the component library names them.
#include <QColor>

namespace platform {

inline const QColor clBlack{0, 0, 0};
inline const QColor clWhite{255, 255, 255};
inline const QColor clSilver{192, 192, 192};
inline const QColor clGray{128, 128, 128};
inline const QColor clRed{255, 0, 0};
inline const QColor clLime{0, 255, 0};
inline const QColor clYellow{255, 255, 0};
inline const QColor clBlue{0, 0, 255};
inline const QColor clAqua{0, 255, 255};
inline const QColor clOlive{128, 128, 0};
inline const QColor clFuchsia{255, 0, 255};

}  // namespace platform
