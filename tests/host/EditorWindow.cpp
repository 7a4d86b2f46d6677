/*
 * Test-host helpers that drive a real X display. Screen holds one Xlib connection and uses it to
 * grab screen pixels into JUCE images, inject mouse and key input through XTest, and query windows
 * and input focus. Each of its input calls ends with flush, which syncs with the server and then
 * runs the JUCE message loop, so the plug-in handles one input before the next arrives.
 * EditorWindow places a plug-in's editor in a bare desktop window and can pump the loop until the
 * editor has sized itself. Free functions compare images, read resident memory, save screenshots
 * and find a meter needle by where the picture darkened.
 */
#include "tests/host/EditorWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <fstream>
#include <unistd.h>

namespace vesk::testing
{

namespace
{
// Long enough for the plug-in's own event handling to run between two input events.
constexpr int inputSettleMilliseconds = 30;

// Runs the JUCE message dispatch loop on the calling thread for the given time.
void pump(int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds); }
} // namespace

// Pumps in 5 ms slices until the condition holds. At the timeout the condition is checked once
// more, so a change during the last slice still counts. With a timeout of 0 and a false condition,
// it returns that last check without pumping.
bool pumpUntil(const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMilliseconds);
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return condition();
        pump(5);
    }
    return true;
}

//==============================================================================
Screen::Screen() : display(XOpenDisplay(nullptr)) {}

// display is null when XOpenDisplay failed, so it is closed only when a connection was opened.
Screen::~Screen()
{
    if (display != nullptr)
        XCloseDisplay(display);
}

void Screen::flush()
{
    // XSync waits until the server has handled every request, so the faked events exist before the
    // message loop runs.
    XSync(display, False);
    pump(inputSettleMilliseconds);
}

juce::Image Screen::capture(juce::Rectangle<int> screenArea) const
{
    const auto root = DefaultRootWindow(display);
    XWindowAttributes rootAttributes{};
    XGetWindowAttributes(display, root, &rootAttributes);
    // The request is clipped to the root window; an area wholly off screen gives an empty image
    // without asking the server.
    const auto area = screenArea.getIntersection({0, 0, rootAttributes.width, rootAttributes.height});
    if (area.isEmpty())
        return {};

    XImage* picture = XGetImage(display, root, area.getX(), area.getY(), static_cast<unsigned>(area.getWidth()),
                                static_cast<unsigned>(area.getHeight()), AllPlanes, ZPixmap);
    if (picture == nullptr)
        return {};

    // Where each colour sits in an X pixel, whatever the server's visual.
    const auto channel = [](unsigned long pixel, unsigned long mask)
    {
        // Extracts the field under mask and scales it to 0–255. For a 16-bit red mask 0xF800, the
        // shift is 11 and the maximum is 31, so a field of 16 gives 16 × 255 / 31 = 131. An 8-bit
        // mask such as 0xFF0000 passes its value through unchanged. An empty mask gives 0.
        if (mask == 0)
            return juce::uint8{0};
        int shift = 0;
        while (((mask >> shift) & 1u) == 0)
            ++shift;
        const auto maximum = mask >> shift;
        return static_cast<juce::uint8>(((pixel & mask) >> shift) * 255u / maximum);
    };

    // The image is not cleared, because the loop below writes every pixel.
    juce::Image image{juce::Image::RGB, area.getWidth(), area.getHeight(), false};
    {
        // The inner block ends the BitmapData before the XImage is freed and the image returned.
        const juce::Image::BitmapData pixels{image, juce::Image::BitmapData::writeOnly};
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto pixel = XGetPixel(picture, x, y);
                pixels.setPixelColour(x, y,
                                      juce::Colour{channel(pixel, picture->red_mask),
                                                   channel(pixel, picture->green_mask),
                                                   channel(pixel, picture->blue_mask)});
            }
    }
    XDestroyImage(picture);
    return image;
}

void Screen::moveMouse(juce::Point<int> screenPosition)
{
    // Screen -1 means the current screen, and CurrentTime sends the event without delay.
    XTestFakeMotionEvent(display, -1, screenPosition.x, screenPosition.y, CurrentTime);
    flush();
}

void Screen::pressButton()
{
    // Button 1 is the left mouse button.
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    flush();
}

void Screen::releaseButton()
{
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    flush();
}

// Move, press and release each flush, so the editor sees them as three separate events.
void Screen::click(juce::Point<int> screenPosition)
{
    moveMouse(screenPosition);
    pressButton();
    releaseButton();
}

// Moves in evenly spaced steps, and the last one lands exactly on the end point: from (0, 0) to
// (12, 0) in 4 steps passes 3, 6, 9 and 12.
void Screen::drag(juce::Point<int> from, juce::Point<int> to, int steps)
{
    moveMouse(from);
    pressButton();
    for (int step = 1; step <= steps; ++step)
    {
        const auto t = static_cast<float>(step) / static_cast<float>(steps);
        moveMouse(from + ((to - from).toFloat() * t).roundToInt());
    }
    releaseButton();
}

void Screen::pressKey(unsigned long keysym, bool withShift)
{
    // Keysyms are mapped to this server's keycodes; Shift is held around the key press and
    // released after it.
    const auto shift = XKeysymToKeycode(display, XK_Shift_L);
    const auto key = XKeysymToKeycode(display, static_cast<KeySym>(keysym));
    if (withShift)
        XTestFakeKeyEvent(display, shift, True, CurrentTime);
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    if (withShift)
        XTestFakeKeyEvent(display, shift, False, CurrentTime);
    flush();
}

int Screen::countWindows() const
{
    // Counts every descendant of the root recursively, not the root itself. A window whose query
    // fails, for example one already gone, adds nothing. std::function lets the lambda call
    // itself.
    std::function<int(Window)> count = [&](Window window)
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int numChildren = 0;
        if (XQueryTree(display, window, &root, &parent, &children, &numChildren) == 0)
            return 0;
        int total = static_cast<int>(numChildren);
        for (unsigned int i = 0; i < numChildren; ++i)
            total += count(children[i]);
        if (children != nullptr)
            XFree(children);
        return total;
    };
    // Syncs first so that windows created or destroyed by earlier requests are counted correctly.
    XSync(display, False);
    return count(DefaultRootWindow(display));
}

unsigned long Screen::inputFocus() const
{
    XSync(display, False);
    ::Window focus = 0;
    int revertTo = 0;
    XGetInputFocus(display, &focus, &revertTo);
    return focus;
}

juce::Rectangle<int> Screen::inputFocusBounds() const
{
    const auto focus = static_cast<::Window>(inputFocus());
    const auto root = DefaultRootWindow(display);
    // None, PointerRoot and the root itself mean no real window has the focus, so the result is an
    // empty rectangle.
    if (focus == None || focus == PointerRoot || focus == root)
        return {};

    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, focus, &attributes) == 0)
        return {};

    int x = 0, y = 0;
    ::Window child = 0;
    // Translating the focus window's origin to root coordinates gives its top-left corner on the
    // screen.
    XTranslateCoordinates(display, focus, root, 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

// Descends from the root. Each step asks which child of the current window contains the point, and
// the loop stops at the deepest one. It also stops when the point is not on this window's screen.
unsigned long Screen::windowAt(juce::Point<int> screenPosition) const
{
    const auto root = DefaultRootWindow(display);
    ::Window found = root;
    for (;;)
    {
        int x = 0, y = 0;
        ::Window child = 0;
        if (!XTranslateCoordinates(display, root, found, screenPosition.x, screenPosition.y, &x, &y, &child) ||
            child == None)
            return found;
        found = child;
    }
}

void Screen::setInputFocus(unsigned long window)
{
    // RevertToParent hands the focus to the parent if this window stops being viewable.
    XSetInputFocus(display, static_cast<::Window>(window), RevertToParent, CurrentTime);
    flush();
}

void Screen::refuseInputFocusRequestsOf(unsigned long window)
{
    // Under EWMH, _NET_WM_USER_TIME holds a window's last user-interaction time. A value of 1
    // marks it as long idle, which a window manager with focus-stealing prevention can use to
    // refuse its focus requests.
    const long longAgo = 1;
    // Xlib takes format-32 property data as an array of long, which is why longAgo is a long.
    XChangeProperty(display, static_cast<::Window>(window), XInternAtom(display, "_NET_WM_USER_TIME", False),
                    XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&longAgo), 1);
    flush();
}

//==============================================================================
class EditorWindow::Window final : public juce::Component
{
public:
    // The window is opaque and painted black, so any area the editor does not cover shows black.
    Window() { setOpaque(true); }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::black); }

    // The hosted view sizes itself to the plug-in's editor; the window follows, as a DAW's does.
    void childBoundsChanged(juce::Component* child) override
    {
        // Keeps the window the same size as the hosted editor.
        if (child != nullptr)
            setSize(child->getWidth(), child->getHeight());
    }
};

// When the instance gives no editor, no window is made and screenBounds stays empty.
EditorWindow::EditorWindow(juce::AudioPluginInstance& instanceToShow, juce::Point<int> screenPosition, bool settle)
    : instance(instanceToShow), editor(instance.createEditorIfNeeded())
{
    if (editor == nullptr)
        return;

    window = std::make_unique<Window>();
    window->setTopLeftPosition(screenPosition);
    window->addAndMakeVisible(*editor);
    window->setSize(editor->getWidth(), editor->getHeight());
    // With no style flags, the window is bare, with no title bar or native border.
    window->addToDesktop(0);
    window->setVisible(true);
    // Brings the window to the front without taking keyboard focus; the tests get focus by
    // clicking.
    window->toFront(false);
    if (!settle)
        return;

    // The plug-in attaches to the host window and sizes its view through the host's run loop.
    pumpUntil([this] { return editor->getWidth() > 10 && editor->getHeight() > 10; }, 2000);
    pump(200);
}

EditorWindow::~EditorWindow()
{
    // The hosted view tells the plug-in that it was removed, then the window goes.
    editor.reset();
    window.reset();
    // Gives the messages queued by the teardown 50 ms to run.
    pump(50);
}

juce::Rectangle<int> EditorWindow::screenBounds() const
{
    return editor != nullptr ? editor->getScreenBounds() : juce::Rectangle<int>{};
}

juce::Point<int> EditorWindow::toScreen(juce::Point<int> editorPosition) const
{
    // Adds the editor's screen top-left to a position in editor pixels.
    return screenBounds().getPosition() + editorPosition;
}

juce::Image EditorWindow::capture(const Screen& screen) const { return screen.capture(screenBounds()); }

void EditorWindow::setWindowVisible(bool shouldBeVisible)
{
    // Does nothing when there is no editor window.
    if (window == nullptr)
        return;
    window->setVisible(shouldBeVisible);
    // Pumps 100 ms so the change of visibility reaches the screen.
    pump(100);
}

//==============================================================================
int countChangedPixels(const juce::Image& before, const juce::Image& after, juce::Rectangle<int> area, int tolerance)
{
    // The area is clipped to both images. A pixel counts as changed when any one channel differs
    // by more than the tolerance; with a tolerance of 0, any difference counts.
    area = area.getIntersection(before.getBounds()).getIntersection(after.getBounds());
    int changed = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto a = before.getPixelAt(x, y);
            const auto b = after.getPixelAt(x, y);
            if (std::abs(a.getRed() - b.getRed()) > tolerance || std::abs(a.getGreen() - b.getGreen()) > tolerance ||
                std::abs(a.getBlue() - b.getBlue()) > tolerance)
                ++changed;
        }
    return changed;
}

size_t residentBytes()
{
    // The second number of /proc/self/statm: resident pages. (JUCE reads files by their size,
    // which /proc reports as 0.)
    std::ifstream statm{"/proc/self/statm"};
    size_t totalPages = 0, residentPages = 0;
    statm >> totalPages >> residentPages;
    // Multiplies the resident page count by the system page size to get bytes.
    return residentPages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

juce::File saveScreenshot(const juce::Image& image, const juce::String& name)
{
    // VESK_TEST_PICTURES_DIR names the output folder; it is created if it does not exist.
    const juce::File folder{VESK_TEST_PICTURES_DIR};
    folder.createDirectory();
    auto file = folder.getChildFile(name + ".png");
    // The old file is deleted first, so a write that fails leaves no stale picture. The path is
    // returned either way.
    file.deleteFile();
    if (juce::FileOutputStream stream{file}; stream.openedOk())
    {
        juce::PNGImageFormat png;
        png.writeImageToStream(image, stream);
    }
    return file;
}

} // namespace vesk::testing

namespace vesk::testing
{

// Tries angles from -maximumDegrees to +maximumDegrees in 0.25° steps. Along each ray it averages
// how much darker the after image is than the before image, and returns the angle with the largest
// average. A strict comparison makes the first of equal angles win, and 0 is returned if no ray
// touches the box.
float findNeedleAngle(const juce::Image& before, const juce::Image& after, juce::Rectangle<int> meterBox,
                      float maximumDegrees)
{
    const auto brightness = [](const juce::Image& image, juce::Point<int> p)
    {
        const auto c = image.getPixelAt(p.x, p.y);
        // Brightness is the plain mean of the three colour channels.
        return static_cast<float>(c.getRed() + c.getGreen() + c.getBlue()) / 3.0f;
    };

    // The pivot sits radius pixels below the box top. For a 30-pixel box, radius is 77, and the
    // straight-up ray covers the whole box height between 48 and 77 pixels out.
    const auto radius = static_cast<float>(meterBox.getHeight()) + 47.0f;
    const juce::Point<float> pivot{static_cast<float>(meterBox.getX()) + static_cast<float>(meterBox.getWidth()) * 0.5f,
                                   static_cast<float>(meterBox.getY()) + radius};

    auto bestAngle = 0.0f;
    auto bestDarkening = -1.0e9f;
    // The extra 0.001 keeps the last angle despite the small errors that build up when 0.25 is
    // added repeatedly in float.
    for (auto degrees = -maximumDegrees; degrees <= maximumDegrees + 0.001f; degrees += 0.25f)
    {
        const auto radians = juce::degreesToRadians(degrees);
        // With screen y growing downwards, 0° points straight up and positive angles lean right.
        const juce::Point<float> direction{std::sin(radians), -std::cos(radians)};
        auto darkening = 0.0f;
        int samples = 0;
        // Only the part of the needle inside the meter's box is drawn.
        for (auto distance = 48.0f; distance <= radius; distance += 0.5f)
        {
            const auto p = (pivot + direction * distance).roundToInt();
            if (!meterBox.contains(p))
                continue;
            darkening += brightness(before, p) - brightness(after, p);
            ++samples;
        }
        if (samples > 0 && darkening / static_cast<float>(samples) > bestDarkening)
        {
            bestDarkening = darkening / static_cast<float>(samples);
            bestAngle = degrees;
        }
    }
    return bestAngle;
}

} // namespace vesk::testing
