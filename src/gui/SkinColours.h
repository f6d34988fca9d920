#pragma once

#include <QRgb>

// The skin's own flat colours; kept exact so pictures laid over each other match, and so the
// web archive's text and page stand in the same colours as the skin's pictures.
namespace SkinColour {
inline constexpr QRgb Maroon = qRgb(104, 20, 34);
inline constexpr QRgb MaroonDeep = qRgb(58, 10, 18);
inline constexpr QRgb MaroonLight = qRgb(160, 44, 56);
inline constexpr QRgb Gold = qRgb(222, 172, 58);
inline constexpr QRgb GoldLight = qRgb(255, 220, 120);
inline constexpr QRgb Paper = qRgb(244, 238, 226);
inline constexpr QRgb PaperTint = qRgb(234, 224, 204);
inline constexpr QRgb PaperRule = qRgb(200, 186, 166);
inline constexpr QRgb PaperShadow = qRgb(40, 8, 14);
inline constexpr QRgb Panel = qRgb(52, 44, 44);
inline constexpr QRgb PanelLight = qRgb(88, 78, 76);
inline constexpr QRgb PanelDark = qRgb(26, 20, 20);
inline constexpr QRgb Ink = qRgb(36, 28, 28);
inline constexpr QRgb Cream = qRgb(250, 240, 214);
} // namespace SkinColour
