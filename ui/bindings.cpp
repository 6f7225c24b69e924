// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/bindings.h"

#include "core/geometry.h"
#include "ui/adapters/box_text.h"
#include "ui/rendering/text_direction.h"

#include <algorithm>
#include <utility>

namespace kelmora::ui {

const Text& BoxUnitSource::read() {
    const QString current = box_.text();
    // The same buffer is the same text: the box cannot change a string that is shared with
    // lastRead_ without detaching it.
    if (current.isEmpty() || current.constData() != lastRead_.constData()) {
        lastReadUtf8_ = box_.readText();
        lastRead_ = current;
    }
    return lastReadUtf8_;
}

namespace {

// Past this many characters the collected appends go into the document. Far above a picture of
// short units, so those stay one insertion.
constexpr qsizetype kLargestPendingText = qsizetype{1} << 16;

} // namespace

MultiLineBox::PictureWrite& BoxPictureSink::write() {
    if (!write_) {
        write_.emplace(box_);
    }
    return *write_;
}

void BoxPictureSink::clear() {
    write().restartWith(QString());
    pending_.truncate(0);
    written_ = 0;
    holdsCellMarks_ = false;
    overflowed_ = false;
}

void BoxPictureSink::append(std::string_view appended) {
    if (overflowed_) {
        return;
    }
    const QString& converted = convertedOnce(appended);
    if (written_ + pending_.size() + converted.size() > kCapacity) {
        overflowed_ = true;
        pending_ = QString();
        return;
    }
    pending_ += converted;
    if (pending_.size() >= kLargestPendingText) {
        write().add(pending_);
        written_ += pending_.size();
        pending_.truncate(0); // the buffer serves the next appends
    }
}

const QString& BoxPictureSink::convertedOnce(std::string_view appended) {
    constexpr std::size_t kKeptTexts = 4;
    const auto found =
        std::find_if(converted_.begin(), converted_.end(),
                     [appended](const ConvertedText& kept) { return kept.appended == appended; });
    if (found != converted_.end()) {
        return found->converted;
    }
    if (converted_.size() == kKeptTexts) {
        converted_.pop_back();
    }
    const QString cell = toBoxText(appended);
    QString held = isolatedCell(cell);
    holdsCellMarks_ = holdsCellMarks_ || held.size() != cell.size();
    converted_.push_back({std::string(appended), std::move(held)});
    return converted_.back().converted;
}

void BoxPictureSink::finish() {
    if (overflowed_) {
        write().restartWith(toBoxText(pictureTooLargeNotice()));
    } else {
        write().add(pending_);
        if (holdsCellMarks_) {
            write().markCells();
        }
    }
    write_.reset();
    // A long unit would otherwise stay held until the next conversion.
    pending_ = QString();
    converted_ = {};
}

std::string BoxPictureSink::pictureTooLargeNotice() {
    return "文字图超出输出框能容纳的 " + std::to_string(kCapacity) +
           " 个字符，未转换：请用更短的基本单元。";
}

void WidgetPlacer::setTop(std::int32_t top) {
    widget_.move(widget_.x(), clampPosition(top));
}

void WidgetPlacer::setWidth(std::int32_t width) {
    widget_.resize(clampExtent(width), widget_.height());
}

void WidgetPlacer::setHeight(std::int32_t height) {
    widget_.resize(widget_.width(), clampExtent(height));
}

} // namespace kelmora::ui
