#include <QResource>

// Declared in field/bitmaps.h.
bool RegisterHiDpiPictures();

extern const unsigned char brickwall_hidpi_rcc[];

bool RegisterHiDpiPictures()
{
    static const bool registered = QResource::registerResource(brickwall_hidpi_rcc);
    return registered;
}
