// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/platform/frame_extents.h"
#include "ui/platform/start_geometry.h"

#include <QWidget>
#include <memory>
#include <string_view>

class QPushButton;

namespace kelmora::ui {

class MultiLineBox;
class PictureActions;
class PreviewCanvas;
class SingleLineBox;

// The tool's one window, built from the form. Construction creates everything with no handler
// bound; start() binds the handlers, lays out the output box once and shows the window.
class MainWindow final : public QWidget {
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;

    void start();

    [[nodiscard]] SingleLineBox& inputBox() const { return *inputBox_; }
    [[nodiscard]] SingleLineBox& unitBox() const { return *unitBox_; }
    [[nodiscard]] MultiLineBox& outputBox() const { return *outputBox_; }
    [[nodiscard]] PreviewCanvas& canvas() const { return *canvas_; }
    [[nodiscard]] QPushButton& convertButton() const { return *convertButton_; }
    [[nodiscard]] PictureActions& pictureActions() const { return *pictureActions_; }

    // Run at start and whenever the window's outer size may have changed.
    void layOutOutputBox();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void bindHandlers();
    void retellFocusOnActivation();
    // Until start() nothing is bound to the window's size.
    void layOutIfStarted();
    template <class Control> Control& control(std::string_view formName) const;

    // Before the window's native handle exists, so that the frame's first report is seen.
    FrameExtents frameExtents_{*this};
    StartGeometry startGeometry_;
    SingleLineBox* inputBox_ = nullptr;
    SingleLineBox* unitBox_ = nullptr;
    MultiLineBox* outputBox_ = nullptr;
    PreviewCanvas* canvas_ = nullptr;
    QPushButton* convertButton_ = nullptr;
    std::unique_ptr<PictureActions> pictureActions_;
    bool started_ = false;
};

} // namespace kelmora::ui
