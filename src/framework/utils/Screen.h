#pragma once
/// Screen helpers for interface layouts on the 640 x 1136 reference canvas:
/// the canvas's logical height, the canvas scaler's match value, the
/// Android SDK level, and letting the window use the display cutout.

namespace Orvel::Utils {

class Screen {
public:
    /// Static only.
    Screen() = delete;

    /// Width and height of the reference canvas.
    static constexpr float REFERENCE_WIDTH = 640;
    static constexpr float REFERENCE_HEIGHT = 1136;
    /// The platform's SDK level from which the window can use the cutout.
    static constexpr int CUTOUT_SDK_LEVEL = 28;
    /// Short-edges mode of WindowManager.LayoutParams.layoutInDisplayCutoutMode.
    static constexpr int CUTOUT_MODE_SHORT_EDGES = 1;

    /// The canvas height in logical units: 640 ÷ (width ÷ height) on a tall
    /// screen (the canvas keeps its width), else 1136 (it keeps its height).
    static float GetLogicScreenHeight();
    /// 1 on wide screens (width ÷ height ≥ 0.5625), 0 on tall ones.
    static float GetCanvasScalerMatch();
    /// The platform's SDK level ("android.os.Build$VERSION".SDK_INT). Raises
    /// Android::JavaError when the bridge does (no Android system).
    static int GetSdkInt();
    /// From SDK level 28, asks the Android UI thread to let the window use the
    /// cutout's short edges, and returns at once. Raises Android::JavaError
    /// when the bridge does; the UI thread's own errors are raised there.
    static void SetFullScreen();

private:
    /// Width over height of the screen (1 when it has no height).
    static float Ratio();
};

} // namespace Orvel::Utils
