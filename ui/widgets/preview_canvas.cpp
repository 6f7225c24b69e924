// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/preview_canvas.h"

#include "core/conversion.h"
#include "ui/adapters/qt_text.h"
#include "ui/rendering/picture_font.h"
#include "ui/rendering/text_direction.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <qdrawutil.h>

namespace kelmora::ui {

namespace {

// Raised outer frame plus a one-pixel sunken edge drawn inside it.
constexpr int kOuterFrameWidth = 2;
constexpr int kInnerEdgeWidth = 1;

// The first `count` characters of a UTF-8 text, or all of it if it is shorter.
std::string_view leadingCharacters(std::string_view text, std::size_t count) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool startsCharacter = (static_cast<unsigned char>(text[i]) & 0xC0U) != 0x80U;
        if (startsCharacter && count-- == 0) {
            return text.substr(0, i);
        }
    }
    return text;
}

// The beginning of a left-to-right text that already reaches past the given width: converting
// and shaping a long paste in full costs time and shows nothing more. Only the part looked at is
// converted, so a long paste costs no more than a short one. Cut on a grapheme boundary.
QString visiblePrefix(std::string_view text, const QFontMetrics& metrics, int width) {
    // Start with a few characters and double: far fewer get shaped than a pixel each would allow.
    for (std::size_t length = 16;; length *= 2) {
        const std::string_view head = leadingCharacters(text, length);
        if (head.size() == text.size()) {
            return toQString(text);
        }
        QString prefix = toQString(head);
        if (reordersAnything(prefix)) {
            return toQString(text); // reordering depends on the whole line
        }
        // The character after the head decides whether the head ends between two graphemes; an
        // LTR head's look does not depend on anything further on.
        const QString lookahead = toQString(leadingCharacters(text, length + 1));
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, lookahead);
        graphemes.setPosition(prefix.size());
        if (!graphemes.isAtBoundary()) {
            graphemes.toPreviousBoundary();
            prefix.truncate(std::max<qsizetype>(graphemes.position(), 0));
        }
        if (metrics.horizontalAdvance(prefix) > width) {
            return prefix;
        }
    }
}

// One face for Latin and Chinese, at the size whose line is exactly the 15 scanned rows: a block
// glyph inks every cell, strokes stay one pixel wide, and both scripts share weight and baseline.
const QString kPreviewFamily = QStringLiteral("WenQuanYi Micro Hei");
const QString kFallbackFamily = QStringLiteral("DejaVu Sans");
constexpr int kPreviewPixelSize = 13;

} // namespace

QFont previewFont() {
    // The picture is this face's pixels and nothing of the desktop's: a named face the package
    // depends on, at a pixel size no DPI setting scales, hinted and unsmoothed whatever
    // fontconfig says (Qt turns hinting off by default under high-DPI scaling).
    QFont font;
    font.setFamilies(QStringList{kPreviewFamily});
    font.setPixelSize(kPreviewPixelSize);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    if (!isFaceNamed(font, kPreviewFamily)) {
        // A user's fontconfig aliases, or the face missing: the picture will differ from others.
        // The window has one canvas, so this is said once.
        qWarning("kelmora: the preview face \"WenQuanYi Micro Hei\" is not available; "
                 "the preview uses a fallback face");
        font.setFamilies(QStringList{kFallbackFamily});
    }
    return font;
}

PreviewCanvas::PreviewCanvas(QSize size, Colour paper, Colour ink, QWidget* parent)
    : QFrame(parent), background_(paper), textColour_(ink) {
    resize(size);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(kOuterFrameWidth);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    shown_ = QImage(drawingArea().size(), QImage::Format_RGB32);
    clear();
}

const QFont& PreviewCanvas::canvasFont() const {
    if (!font_) {
        font_ = previewFont();
    }
    return *font_;
}

void PreviewCanvas::clear() {
    shown_.fill(toQColor(background_));
    setDrawnText(QString());
    update();
}

QString PreviewCanvas::shownText() const {
    return QFontMetrics(canvasFont()).elidedText(drawnText_, Qt::ElideRight, shown_.width() - 1);
}

void PreviewCanvas::setDrawnText(const QString& text) {
    if (text == drawnText_) {
        return;
    }
    drawnText_ = text;
    // A screen reader reads the description again, which says what is shown.
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

void PreviewCanvas::drawTextAt(std::int32_t x, std::int32_t y, std::string_view text) {
    if (text.empty()) {
        return;
    }
    const QFontMetrics metrics(canvasFont());
    const QString visible = visiblePrefix(text, metrics, shown_.width() - x);
    {
        QPainter painter(&shown_);
        painter.setFont(canvasFont());
        painter.setPen(toQColor(textColour_));
        painter.setBackgroundMode(Qt::TransparentMode);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.drawText(QPoint(x, y + metrics.ascent()), visible);
    }
    // Only a reordered line comes whole; its first characters are enough to say what shows.
    constexpr qsizetype kLongestTold = 256;
    setDrawnText(drawnText_ + visible.left(kLongestTold));
    update(drawingArea());
}

Colour PreviewCanvas::readPixel(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= shown_.width() || y >= shown_.height()) {
        return kUnreadablePixel;
    }
    return fromQRgb(shown_.pixel(x, y));
}

QRect PreviewCanvas::drawingArea() const {
    // Inside the frame QFrame draws, less the sunken edge drawn within it.
    return contentsRect().adjusted(kInnerEdgeWidth, kInnerEdgeWidth, -kInnerEdgeWidth,
                                   -kInnerEdgeWidth);
}

void PreviewCanvas::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = drawingArea();
    qDrawShadeRect(
        &painter,
        area.adjusted(-kInnerEdgeWidth, -kInnerEdgeWidth, kInnerEdgeWidth, kInnerEdgeWidth),
        palette(), true, kInnerEdgeWidth);
    // The picture's pixels enlarged whole on a scaling display: no smoothing between them.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(area, shown_);
}

} // namespace kelmora::ui
