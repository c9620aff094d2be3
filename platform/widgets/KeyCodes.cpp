/*
 * Splits an integer key code into modifier bits and a low byte with the virtual key, then maps
 * that byte to a Qt key by range or by table. Code 734 is 0x2DE: 0x200 sets Ctrl and 0xDE selects
 * the apostrophe. Bits other than the three flags and the low byte are ignored.
 */
#include "KeyCodes.h"

namespace notivar {

QKeyCombination keyFromCode(int code) {
    Qt::KeyboardModifiers mods;
    if (code & 0x100)
        mods |= Qt::ShiftModifier;
    if (code & 0x200)
        mods |= Qt::ControlModifier;
    if (code & 0x400)
        mods |= Qt::AltModifier;
    const int vk = code & 0xFF;
    Qt::Key key = Qt::Key_unknown;
    // Qt's values for digits and capital letters equal their character codes, as the virtual keys'
    // do, so the byte is cast directly. The byte is a key, not a character: 0x70 is F1, not a
    // small p, and 0x87 is F24.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        key = Qt::Key(vk);
    else if (vk >= 0x70 && vk <= 0x87)
        key = Qt::Key(Qt::Key_F1 + (vk - 0x70));
    else {
        switch (vk) {
        case 0x08:
            key = Qt::Key_Backspace;
            break;
        case 0x09:
            key = Qt::Key_Tab;
            break;
        case 0x0D:
            key = Qt::Key_Return;
            break;
        case 0x1B:
            key = Qt::Key_Escape;
            break;
        case 0x20:
            key = Qt::Key_Space;
            break;
        case 0x21:
            key = Qt::Key_PageUp;
            break;
        case 0x22:
            key = Qt::Key_PageDown;
            break;
        case 0x23:
            key = Qt::Key_End;
            break;
        case 0x24:
            key = Qt::Key_Home;
            break;
        case 0x25:
            key = Qt::Key_Left;
            break;
        case 0x26:
            key = Qt::Key_Up;
            break;
        case 0x27:
            key = Qt::Key_Right;
            break;
        case 0x28:
            key = Qt::Key_Down;
            break;
        case 0x2D:
            key = Qt::Key_Insert;
            break;
        case 0x2E:
            key = Qt::Key_Delete;
            break;
        // From here on the punctuation keys go by their unshifted character on a US keyboard;
        // Shift stays a modifier.
        case 0xBA:
            key = Qt::Key_Semicolon;
            break;
        case 0xBB:
            key = Qt::Key_Equal;
            break;
        case 0xBC:
            key = Qt::Key_Comma;
            break;
        case 0xBD:
            key = Qt::Key_Minus;
            break;
        case 0xBE:
            key = Qt::Key_Period;
            break;
        case 0xBF:
            key = Qt::Key_Slash;
            break;
        case 0xC0:
            key = Qt::Key_QuoteLeft;
            break;
        case 0xDB:
            key = Qt::Key_BracketLeft;
            break;
        case 0xDC:
            key = Qt::Key_Backslash;
            break;
        case 0xDD:
            key = Qt::Key_BracketRight;
            break;
        case 0xDE:
            key = Qt::Key_Apostrophe;
            break;
        // The key stays Key_unknown, but the modifiers read above are still returned with it, so
        // test the key, not the whole combination.
        default:
            break;
        }
    }
    return QKeyCombination(mods, key);
}

} // namespace notivar
