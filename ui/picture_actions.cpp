// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/picture_actions.h"

#include "core/conversion.h"
#include "ui/accessibility/spoken_notice.h"
#include "ui/adapters/qt_text.h"
#include "ui/bindings.h"
#include "ui/widgets/multi_line_box.h"
#include "ui/widgets/preview_canvas.h"
#include "ui/widgets/single_line_box.h"

#include <string>

namespace kelmora::ui {

// Holds references only: the widgets and the notice must outlive this object, which neither copies
// nor owns them.
PictureActions::PictureActions(SingleLineBox& input, SingleLineBox& unit, PreviewCanvas& canvas,
                               MultiLineBox& output, SpokenNotice& conversionNotice)
    : input_(input), unit_(unit), canvas_(canvas), output_(output),
      conversionNotice_(conversionNotice) {}

void PictureActions::preview() {
    // Clearing first leaves no trace of earlier text when the new text is shorter.
    canvas_.clear();
    const Text text = input_.readText();
    // An empty read draws an empty string, so the canvas stays blank after the clear.
    canvas_.drawTextAt(1, 1, text ? *text : std::string());
}

void PictureActions::convert() {
    CanvasPixelSource pixels(canvas_);
    BoxUnitSource unit(unit_);
    BoxPictureSink picture(output_);
    kelmora::convert(pixels, unit, picture);
    // The spoken notice below is chosen only after finish(), from whether the sink refused the
    // picture.
    picture.finish();
    // A screen reader says nothing of a picture written into a box it is not presenting.
    conversionNotice_.tell(picture.refused()
                               ? toQString(BoxPictureSink::pictureTooLargeNotice())
                               : QStringLiteral("文字画已写入下方的输出框：15 行，每行 50 格"));
}

} // namespace kelmora::ui
