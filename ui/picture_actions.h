// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace kelmora::ui {

class MultiLineBox;
class PreviewCanvas;
class SingleLineBox;
class SpokenNotice;

// What typing and the convert button do: the typed text drawn on the preview, and the preview
// scanned into the output box as a text picture of the unit.
class PictureActions {
public:
    PictureActions(SingleLineBox& input, SingleLineBox& unit, PreviewCanvas& canvas,
                   MultiLineBox& output, SpokenNotice& conversionNotice);

    void preview();
    void convert();

private:
    SingleLineBox& input_;
    SingleLineBox& unit_;
    PreviewCanvas& canvas_;
    MultiLineBox& output_;
    SpokenNotice& conversionNotice_;
};

} // namespace kelmora::ui
