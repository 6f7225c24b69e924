// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/form/form.h"

#include "core/text.h"

#include <stdexcept>
#include <string>

namespace kelmora::ui {

namespace {

// A drawing in two-character cells, with ink written as an asterisk and a space and blank written
// as two spaces: 32 rows of 50 cells, so 100 characters before each line break. A full row of ink
// frames the top and bottom, and every row between begins and ends with an ink cell. Each row, the
// last included, ends in CR LF, the break the output box's texts use between lines. It is the
// output box's text in the table below, so the window opens showing a picture, and its 50 cells
// per row match what that box's description tells a screen reader.
constexpr std::string_view kSamplePicture = "* * * * * * * * * * * * * * * * * * * * * * * * * * * "
                                            "* * * * * * * * * * * * * * * * * * * * * * * \r\n"
                                            "*                                                     "
                                            "                                            * \r\n"
                                            "*                                                     "
                                            "                                            * \r\n"
                                            "*                                                     "
                                            "                                            * \r\n"
                                            "*       *       *                 * *                 "
                                            "                                            * \r\n"
                                            "*       *     *                     *                 "
                                            "                                            * \r\n"
                                            "*       *   *         * * *         *       * *   *   "
                                            "    * * *     *   * *       * * *           * \r\n"
                                            "*       * *         *       *       *       *   *   * "
                                            "  *       *   * *     *           *         * \r\n"
                                            "*       *   *       * * * * *       *       *   *   * "
                                            "  *       *   *             * * * *         * \r\n"
                                            "*       *     *     *               *       *   *   * "
                                            "  *       *   *           *       *         * \r\n"
                                            "*       *       *     * * *       * * *     *   *   * "
                                            "    * * *     *             * * * *         * \r\n"
                                            "*                                                     "
                                            "                                            * \r\n"
                                            "*                                                     "
                                            "                                            * \r\n"
                                            "*                                                     "
                                            "                                            * \r\n"
                                            "*                                                     "
                                            "                                            * \r\n"
                                            "*                               * * * * * *           "
                                            "  * * * * * *                               * \r\n"
                                            "*                             * * * * * * * *         "
                                            "* * * * * * * *                             * \r\n"
                                            "*                           * * * * * * * * * *     * "
                                            "* * * * * * * * *                           * \r\n"
                                            "*                           * * * * * * * * * * * * * "
                                            "* * * * * * * * *                           * \r\n"
                                            "*                           * * * * * * * * * * * * * "
                                            "* * * * * * * * *                           * \r\n"
                                            "*                             * * * * * * * * * * * * "
                                            "* * * * * * * *                             * \r\n"
                                            "*                               * * * * * * * * * * * "
                                            "* * * * * * *                               * \r\n"
                                            "*                                   * * * * * * * * * "
                                            "* * * * *                                   * \r\n"
                                            "*                                       * * * * * * * "
                                            "* * *                                       * \r\n"
                                            "*                                           * * * * * "
                                            "*                                           * \r\n"
                                            "*                                             * * * * "
                                            "                                            * \r\n"
                                            "*                                               * *   "
                                            "                                            * \r\n"
                                            "*                                                     "
                                            "                                            * \r\n"
                                            "*                                                     "
                                            "                                            * \r\n"
                                            "*                                                     "
                                            "                                            * \r\n"
                                            "*                                                     "
                                            "                                            * \r\n"
                                            "* * * * * * * * * * * * * * * * * * * * * * * * * * * "
                                            "* * * * * * * * * * * * * * * * * * * * * * * \r\n";

// The main window must stay first, because mainWindowEntry and formControls find it by position.
// The controls share one row at top 16, each 50 high: input 8 to 248, button 272 to 376, unit box
// 400 to 520, preview 536 to 624. That leaves gaps of 24, 24 and 16, with 16 left before the
// window's right edge at 640. The output box spans the full width from 80 to 448. The unit box
// opens with kHintText in kHintColour, not black. Every control carries an accessible name and
// description. Fields an entry leaves unnamed are initialised as aggregate initialisation does for
// omitted members.
constexpr std::array kForm{
    FormEntry{.kind = ControlKind::MainWindow,
              .formName = "",
              .width = 640,
              .height = 480,
              .backgroundColour = kNoColour,
              .text = "Kelmora 1.0",
              .minimiseButton = true,
              .maximiseButton = true,
              .escapeCloses = true},
    FormEntry{.kind = ControlKind::EditBox,
              .formName = kOutputBoxName,
              .left = 0,
              .top = 80,
              .width = 640,
              .height = 368,
              .tabStop = true,
              .textColour = kBlack,
              .backgroundColour = kWhite,
              .text = kSamplePicture,
              .alignment = Alignment::Left,
              .lineMode = LineMode::MultiLine,
              .accessibleName = "文字画",
              .accessibleDescription = "转换得到的文字画，每行 50 格；可以选中并复制"},
    FormEntry{.kind = ControlKind::EditBox,
              .formName = kUnitBoxName,
              .left = 400,
              .top = 16,
              .width = 120,
              .height = 50,
              .tabStop = true,
              .textColour = kHintColour,
              .backgroundColour = kWhite,
              .text = kHintText,
              .alignment = Alignment::Centre,
              .accessibleName = "基本单元",
              .accessibleDescription = "每个有墨迹的像素写成的文字；留空时写“* ”"},
    FormEntry{.kind = ControlKind::EditBox,
              .formName = kInputBoxName,
              .left = 8,
              .top = 16,
              .width = 240,
              .height = 50,
              .tabStop = true,
              .textColour = kBlack,
              .backgroundColour = kWhite,
              .text = "",
              .alignment = Alignment::Centre,
              .accessibleName = "输入文字",
              .accessibleDescription = "要画成文字画的文字，输入时右边的预览随之更新"},
    FormEntry{.kind = ControlKind::DrawPanel,
              .formName = kCanvasName,
              .left = 536,
              .top = 16,
              .width = 88,
              .height = 50,
              .tabStop = false,
              .pointer = MousePointer::Arrow,
              .textColour = kBlack,
              .backgroundColour = kWhite,
              .accessibleName = "预览",
              .accessibleDescription = "输入文字的小预览；转换时扫描其中 50 × 15 个像素"},
    FormEntry{.kind = ControlKind::Button,
              .formName = kConvertButtonName,
              .left = 272,
              .top = 16,
              .width = 104,
              .height = 50,
              .tabStop = true,
              .pointer = MousePointer::PointingHand,
              .text = "开始转换",
              .alignment = Alignment::Centre,
              .accessibleName = "开始转换",
              .accessibleDescription = "把预览转换成文字画，写入下方的输出框"},
};

// Keyboard order differs from table order: input, convert button, unit box, output box. It names
// exactly the four entries whose tabStop is true; the preview, the only one with tabStop false, is
// absent. Each name is one used in kForm, so formEntry finds an entry for every one. A control
// added to kForm with tabStop true gets no place in this order unless it is named here too.
constexpr std::array kFocusOrder{kInputBoxName, kConvertButtonName, kUnitBoxName, kOutputBoxName};

} // namespace

// A view of the static table itself: nothing is copied, and the span stays valid for the whole run
// of the program.
std::span<const FormEntry> form() {
    return kForm;
}

// Correct only while the main window is the table's first entry.
const FormEntry& mainWindowEntry() {
    return kForm.front();
}

// Drops the first entry, leaving the five controls in table order: output box, unit box, input
// box, preview, button.
std::span<const FormEntry> formControls() {
    return form().subspan(1);
}

// A linear search over all six entries, the main window included, that returns the first whose
// name matches. The caller gets a reference into the static table, valid for the whole run.
const FormEntry& formEntry(std::string_view formName) {
    for (const FormEntry& entry : kForm) {
        // Names compare by content; if two entries shared a name, the later one could never be
        // returned.
        if (entry.formName == formName) {
            return entry;
        }
    }
    // With no match there is no entry to return, so std::out_of_range is thrown carrying the name
    // that was asked for.
    throw std::out_of_range("the form has no control named " + std::string(formName));
}

// Like form(), a view of a static array that is valid for the program's whole run.
std::span<const std::string_view> focusOrder() {
    return kFocusOrder;
}

} // namespace kelmora::ui
