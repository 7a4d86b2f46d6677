// Both plug-ins' editors through the built bundles, as a musician meets them: a real window,
// real pointer and keyboard events at screen positions, and screenshots of each stage.

#include "analytics/Directories.h"
#include "compressor/CreatePluginFilter.h"
#include "compressor/MainControls.h"
#include "editor/equaliser/MainControls.h"
#include "equaliser/CreatePluginFilter.h"
#include "tests/editor/PanelTestSupport.h"
#include "tests/host/EditorWindow.h"
#include "tests/host/TestHost.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <atomic>
#include <thread>

using namespace vesk::testing;

namespace
{
// The panel lies inside the editor's border, below its header.
constexpr juce::Point<int> panelOrigin{15, 40};

struct Knob
{
    const char* parameterId;
    juce::Rectangle<int> bounds; // in panel pixels
};

const std::vector<Knob> equaliserKnobs{
    {"hiPassFreq", {36, 162, 46, 46}},  {"lowShelfGain", {157, 40, 51, 51}}, {"lowShelfFreq", {159, 197, 46, 46}},
    {"lowMidGain", {284, 40, 51, 51}},  {"lowMidQ", {292, 130, 35, 35}},     {"lowMidFreq", {286, 197, 46, 46}},
    {"hiMidGain", {408, 40, 51, 51}},   {"hiMidQ", {416, 130, 35, 35}},      {"hiMidFreq", {410, 197, 46, 46}},
    {"hiShelfGain", {534, 40, 51, 51}}, {"hiShelfFreq", {537, 197, 46, 46}}, {"lowPassFreq", {652, 162, 46, 46}},
    {"gain", {795, 191, 51, 51}},
};

const std::vector<Knob> compressorKnobs{
    {"inputGain", {35, 164, 51, 51}}, {"ratio", {157, 52, 51, 51}},    {"threshold", {284, 52, 51, 51}},
    {"attack", {157, 164, 51, 51}},   {"release", {284, 164, 51, 51}}, {"makeUpGain", {777, 52, 51, 51}},
    {"blend", {780, 170, 46, 46}},
};

juce::Point<int> inEditor(juce::Rectangle<int> panelBounds) { return panelBounds.getCentre() + panelOrigin; }

/** Where a child of the plug-in's editor sits, asked of an in-process twin of the same editor: the
    bundle runs the same code, so its layout is the same. */
juce::Rectangle<int> locateInTwin(juce::AudioProcessorEditor& twin, const std::function<bool(juce::Component&)>& match)
{
    std::function<juce::Component*(juce::Component&)> search = [&](juce::Component& parent) -> juce::Component*
    {
        for (auto* child : parent.getChildren())
        {
            if (match(*child))
                return child;
            if (auto* found = search(*child))
                return found;
        }
        return nullptr;
    };
    auto* found = search(twin);
    return found != nullptr ? twin.getLocalArea(found, found->getLocalBounds()) : juce::Rectangle<int>{};
}

std::vector<float> parameterValues(juce::AudioPluginInstance& instance)
{
    std::vector<float> values;
    for (auto* p : pluginParameters(instance))
        values.push_back(p->getValue());
    return values;
}

/** The names of the parameters whose values differ from `before`, each followed by a space. */
juce::String parametersMovedSince(juce::AudioPluginInstance& instance, const std::vector<float>& before)
{
    const auto after = parameterValues(instance);
    const auto all = pluginParameters(instance);
    juce::String moved;
    for (size_t i = 0; i < all.size(); ++i)
        if (after[i] != before[i])
            moved << all[i]->getName(64) << " ";
    return moved;
}

// The host knows a parameter by the VST3 number JUCE's client makes of its ID.
juce::String hostId(juce::AudioProcessorParameter& parameter)
{
    auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*>(&parameter);
    return hosted != nullptr ? hosted->getParameterID() : juce::String{};
}

juce::AudioProcessorParameter& parameterById(juce::AudioPluginInstance& instance, const juce::String& id)
{
    for (auto* p : pluginParameters(instance))
        if (hostId(*p) == juce::String{hostParameterId(id)})
            return *p;
    throw std::runtime_error("no parameter " + id.toStdString());
}

juce::File consentFile() { return vendrosil::getUserAnalyticsDirectory().getChildFile("analytics.xml"); }

/** One block of a sine that starts afresh in every block, the same in both channels. */
void fillWithSine(juce::AudioBuffer<float>& block, float peak, float radiansPerSample)
{
    for (int i = 0; i < block.getNumSamples(); ++i)
        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            block.setSample(channel, i, peak * std::sin(static_cast<float>(i) * radiansPerSample));
}

/** The gestures the host's component handler sees for one parameter (beginEdit and endEdit). */
struct GestureCount : juce::AudioProcessorParameter::Listener
{
    explicit GestureCount(juce::AudioProcessorParameter& p) : watched(p) { watched.addListener(this); }
    ~GestureCount() override { watched.removeListener(this); }

    void parameterValueChanged(int, float) override {}
    void parameterGestureChanged(int, bool starting) override { ++(starting ? begins : ends); }

    juce::AudioProcessorParameter& watched;
    std::atomic<int> begins{0}, ends{0};
};

// What the twin's own needle shows, in degrees. The twin is never on screen, so its timer leaves
// the meters alone: the panel reads them here.
template<typename Panel>
float twinNeedleDegrees(juce::AudioProcessorEditor& editor)
{
    auto* panel = findPanel<Panel>(editor);
    if (panel != nullptr)
        panel->updateMeters();
    auto m = panel != nullptr ? meters(*panel) : std::vector<veskPluginSuite::MeterComponent*>{};
    return m.empty() ? 1000.0f : needleDegrees(*m.front());
}

struct Product
{
    const char* name;
    juce::File (*bundle)();
    std::unique_ptr<veskPluginSuite::PluginFilter> (*createFilter)();
    const std::vector<Knob>* knobs;
    std::vector<Knob> switches;
    std::vector<const char*> focusOrder;
    juce::Rectangle<int> meterBox; // the output or level meter, in panel pixels
    float (*expectedNeedleDegrees)(juce::AudioProcessorEditor&);
    // A knob whose drag the tests cut off, and one dragged next.
    const char* interruptedKnob;
    const char* nextKnob;
    // Knobs clicked one after the other, none of them first in the focus order.
    std::vector<const char*> clickedInTurn;
};

// Test names show the plug-in, not the bytes of the row.
[[maybe_unused]] void PrintTo(const Product& product, std::ostream* stream) { *stream << product.name; }

const Product products[]{
    {"equaliser",
     equaliserBundle,
     vesk2::createFilter,
     &equaliserKnobs,
     {},
     {"hiPassFreq", "lowShelfGain", "lowShelfFreq", "lowMidGain", "lowMidQ", "lowMidFreq", "hiMidGain", "hiMidQ",
      "hiMidFreq", "hiShelfGain", "hiShelfFreq", "lowPassFreq", "gain"},
     {732, 71, 88, 39},
     twinNeedleDegrees<vesk2::MainControls>,
     "hiShelfGain",
     "hiPassFreq",
     {"hiMidGain", "lowShelfFreq", "gain", "lowMidQ"}},
    {"compressor",
     compressorBundle,
     vesk3::createFilter,
     &compressorKnobs,
     {{"autoRelease", {228, 116, 32, 32}}, {"ioMetering", {424, 183, 40, 31}}},
     {"inputGain", "ratio", "threshold", "attack", "release", "autoRelease", "makeUpGain", "blend", "ioMetering"},
     {402, 76, 88, 39},
     twinNeedleDegrees<vesk3::MainControls>,
     "threshold",
     "attack",
     {"release", "threshold", "blend", "ratio"}},
};

struct HostedEditor : ::testing::TestWithParam<Product>
{
    void SetUp() override
    {
        ASSERT_TRUE(screen.isOpen());
        // Every test meets the editor as on first use, also when several run in one process.
        consentFile().deleteFile();
        instance = loadPlugin(GetParam().bundle());
        ASSERT_NE(instance, nullptr);
        instance->setRateAndBufferSizeDetails(44100.0, 512);
        instance->prepareToPlay(44100.0, 512);
        twinFilter = GetParam().createFilter();
        twin.reset(twinFilter->createEditorIfNeeded());
    }

    void TearDown() override
    {
        window.reset();
        if (instance != nullptr)
            instance->releaseResources();
        instance.reset();
        twin.reset();
        twinFilter.reset();
    }

    juce::String shot(const juce::String& stage) const { return juce::String{GetParam().name} + "-" + stage; }

    juce::Rectangle<int> buttonWithText(const juce::String& text)
    {
        return locateInTwin(*twin,
                            [&](juce::Component& c)
                            {
                                auto* b = dynamic_cast<juce::Button*>(&c);
                                return b != nullptr && b->getButtonText() == text;
                            });
    }

    /** A knob's centre on the screen. */
    juce::Point<int> knobCentre(const juce::String& parameterId) const
    {
        for (const auto& knob : *GetParam().knobs)
            if (parameterId == knob.parameterId)
                return window->toScreen(inEditor(knob.bounds));
        ADD_FAILURE() << "no knob " << parameterId;
        return {};
    }

    juce::Rectangle<int> componentTitled(const juce::String& title)
    {
        return locateInTwin(*twin, [&](juce::Component& c) { return c.getTitle() == title; });
    }

    // Low enough on the screen that a knob of the top row can be dragged a whole turn upwards.
    void open() { window = std::make_unique<EditorWindow>(*instance, juce::Point<int>{40, 420}); }

    /** Answers the consent form with a click on its "share" button. */
    void shareUsageData()
    {
        const auto share = buttonWithText("Share with Vendrosil");
        ASSERT_FALSE(share.isEmpty());
        screen.click(window->toScreen(share.getCentre()));
        pumpUntil([] { return consentFile().existsAsFile(); }, 2000);
    }

    Screen screen;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<veskPluginSuite::PluginFilter> twinFilter;
    std::unique_ptr<juce::AudioProcessorEditor> twin;
    std::unique_ptr<EditorWindow> window;
};
} // namespace

TEST_P(HostedEditor, AsksForConsentOnceAndStoresTheAnswer)
{
    open();
    ASSERT_TRUE(window->hasEditor());
    EXPECT_EQ(window->screenBounds().getWidth(), 918);
    EXPECT_EQ(window->screenBounds().getHeight(), 339);
    const auto withForm = window->capture(screen);
    saveScreenshot(withForm, shot("consent-form"));

    shareUsageData();
    ASSERT_TRUE(consentFile().existsAsFile());
    EXPECT_TRUE(consentFile().loadFileAsString().contains("userConsentsToAnalytics=\"1\""))
        << consentFile().loadFileAsString();

    pumpMessages(100);
    const auto atRest = window->capture(screen);
    saveScreenshot(atRest, shot("at-rest"));
    // The form and the dimming went: bare metal between two columns of knobs is bright again.
    const juce::Point<int> metal{600, 150};
    EXPECT_GT(atRest.getPixelAt(metal.x, metal.y).getBrightness(), 0.5f);
    EXPECT_LT(withForm.getPixelAt(metal.x, metal.y).getBrightness(), 0.4f);
}

TEST_P(HostedEditor, DraggingAKnobMovesOnlyItsParameter)
{
    open();
    shareUsageData();
    for (const auto& knob : *GetParam().knobs)
    {
        SCOPED_TRACE(knob.parameterId);
        const auto before = parameterValues(*instance);
        const auto centre = window->toScreen(inEditor(knob.bounds));
        auto& parameter = parameterById(*instance, knob.parameterId);
        const auto start = parameter.getValue();
        // Up turns a knob clockwise; a knob at its top end is turned down instead.
        const auto up = start < 0.5f;
        screen.drag(centre, centre + juce::Point<int>{0, up ? -60 : 60});
        pumpMessages(50);
        const auto after = parameterValues(*instance);
        const auto all = pluginParameters(*instance);
        for (size_t i = 0; i < all.size(); ++i)
        {
            if (all[i] == &parameter)
            {
                EXPECT_GT(std::abs(after[i] - start), 0.05f) << "its own parameter moved";
                EXPECT_EQ(after[i] > start, up);
            }
            else
            {
                EXPECT_EQ(after[i], before[i]) << all[i]->getName(32);
            }
        }
    }
}

TEST_P(HostedEditor, KnobsTurnedToTheirEnds)
{
    open();
    shareUsageData();
    const auto turnAll = [this](int pixels)
    {
        for (const auto& knob : *GetParam().knobs)
        {
            const auto centre = window->toScreen(inEditor(knob.bounds));
            screen.drag(centre, centre + juce::Point<int>{0, pixels}, 10);
        }
        pumpMessages(100);
    };
    turnAll(-400);
    saveScreenshot(window->capture(screen), shot("knobs-at-maximum"));
    for (const auto& knob : *GetParam().knobs)
        EXPECT_FLOAT_EQ(parameterById(*instance, knob.parameterId).getValue(), 1.0f) << knob.parameterId;
    turnAll(400);
    saveScreenshot(window->capture(screen), shot("knobs-at-minimum"));
    for (const auto& knob : *GetParam().knobs)
        EXPECT_FLOAT_EQ(parameterById(*instance, knob.parameterId).getValue(), 0.0f) << knob.parameterId;
}

TEST_P(HostedEditor, TabWalksTheFocusOrderAndKeysWorkTheControls)
{
    open();
    shareUsageData();
    pumpMessages(100);
    // A click on the first control of the order gives it the keyboard focus (and turns nothing);
    // then each control in turn takes an arrow key (knobs) or Space (buttons), and Tab moves on.
    const auto& firstKnob = GetParam().knobs->front();
    ASSERT_EQ(juce::String{firstKnob.parameterId}, juce::String{GetParam().focusOrder.front()});
    screen.click(window->toScreen(inEditor(firstKnob.bounds)));
    std::vector<juce::String> moved;
    for (size_t step = 0; step < GetParam().focusOrder.size(); ++step)
    {
        const auto before = parameterValues(*instance);
        const juce::String id = GetParam().focusOrder[step];
        const auto isButton = id == "autoRelease" || id == "ioMetering";
        const auto atTop = parameterById(*instance, id).getValue() > 0.99f;
        screen.pressKey(isButton ? XK_space : (atTop ? XK_Down : XK_Up));
        pumpMessages(50);
        const auto after = parameterValues(*instance);
        const auto all = pluginParameters(*instance);
        juce::String changed;
        for (size_t i = 0; i < all.size(); ++i)
            if (after[i] != before[i])
                for (const auto* known : GetParam().focusOrder)
                    if (hostId(*all[i]) == juce::String{hostParameterId(known)})
                        changed << (changed.isEmpty() ? "" : "+") << known;
        moved.push_back(changed);
        screen.pressKey(XK_Tab);
    }
    std::vector<juce::String> expected{GetParam().focusOrder.begin(), GetParam().focusOrder.end()};
    EXPECT_EQ(moved, expected);
    saveScreenshot(window->capture(screen), shot("after-keys"));
}

TEST_P(HostedEditor, SwitchesTakeClicks)
{
    if (GetParam().switches.empty())
        GTEST_SKIP() << "no switches on this panel";
    open();
    shareUsageData();
    for (const auto& control : GetParam().switches)
    {
        SCOPED_TRACE(control.parameterId);
        auto& parameter = parameterById(*instance, control.parameterId);
        const auto before = parameter.getValue();
        screen.click(window->toScreen(inEditor(control.bounds)));
        pumpMessages(50);
        EXPECT_EQ(parameter.getValue(), 1.0f - before);
        saveScreenshot(window->capture(screen), shot(juce::String{"clicked-"} + control.parameterId));
    }
}

TEST_P(HostedEditor, PreferencesOpenFromTheCogAndClose)
{
    open();
    shareUsageData();
    pumpMessages(100);
    const auto atRest = window->capture(screen);
    const juce::Rectangle<int> dialog{259, 69, 400, 200};
    // The cog sits at the right end of the header.
    screen.click(window->toScreen({888, 20}));
    pumpMessages(100);
    const auto withPreferences = window->capture(screen);
    saveScreenshot(withPreferences, shot("preferences"));
    EXPECT_GT(countChangedPixels(atRest, withPreferences, dialog), dialog.getWidth() * dialog.getHeight() / 2);

    const auto close = componentTitled("Close Preferences");
    ASSERT_FALSE(close.isEmpty());
    screen.click(window->toScreen(close.getCentre()));
    pumpMessages(100);
    const auto closed = window->capture(screen);
    saveScreenshot(closed, shot("preferences-closed"));
    EXPECT_LT(countChangedPixels(atRest, closed, dialog), 50) << "back to the panel at rest";
}

TEST_P(HostedEditor, NeedleSettlesAtTheAngleTheLevelGives)
{
    open();
    shareUsageData();
    pumpMessages(100);
    const auto meterArea = GetParam().meterBox + panelOrigin;
    const auto rest = window->capture(screen);

    // The same sine through the bundle and through an in-process twin; the twin's meter value is
    // the angle the level gives.
    twinFilter->setRateAndBufferSizeDetails(44100.0, 512);
    twinFilter->prepareToPlay(44100.0, 512);
    juce::AudioBuffer<float> block{2, 512}, twinBlock{2, 512};
    juce::MidiBuffer midi;
    double phase = 0.0;
    for (int b = 0; b < 200; ++b)
    {
        for (int i = 0; i < 512; ++i)
        {
            const auto sample = 0.5f * static_cast<float>(std::sin(phase));
            phase += juce::MathConstants<double>::twoPi * 1000.0 / 44100.0;
            block.setSample(0, i, sample);
            block.setSample(1, i, sample);
        }
        twinBlock.makeCopyOf(block);
        processBlock(*instance, block);
        twinFilter->processBlock(twinBlock, midi);
        if (b % 8 == 0)
        {
            saveScreenshot(window->capture(screen), shot("meters-moving"));
        }
        pumpMessages(5);
    }
    pumpMessages(200);
    const auto settled = window->capture(screen);
    saveScreenshot(settled, shot("meters-settled"));

    const auto expected = GetParam().expectedNeedleDegrees(*twin);
    const auto seen = findNeedleAngle(rest, settled, meterArea, 30.0f);
    std::cout << "[ figures  ] " << GetParam().name << ": needle read from the pixels at " << seen
              << " degrees, level gives " << expected << std::endl;
    EXPECT_NEAR(seen, expected, 3.0f);
    twinFilter->releaseResources();
}

TEST_P(HostedEditor, OpensAndClosesFiftyTimesWithoutLeaks)
{
    const auto cycle = [this]
    {
        open();
        window.reset();
    };
    // The first openings decode pictures and fonts once for the module and warm the caches.
    for (int i = 0; i < 10; ++i)
        cycle();
    const auto windowsBefore = screen.countWindows();
    const auto memoryBefore = residentBytes();
    for (int i = 0; i < 40; ++i)
        cycle();
    pumpMessages(200);
    EXPECT_EQ(screen.countWindows(), windowsBefore) << "no window is left behind";
    // An editor holds a 1776 x 568 picture (4 MB); a leak of one per opening would show as 160 MB.
    const auto growth = static_cast<double>(residentBytes()) - static_cast<double>(memoryBefore);
    std::cout << "[ figures  ] " << GetParam().name << ": resident memory " << static_cast<double>(memoryBefore) / 1.0e6
              << " MB after 10 openings, growth over 40 more " << growth / 1.0e6 << " MB" << std::endl;
    EXPECT_GT(memoryBefore, 0u);
    EXPECT_LT(growth, 16.0e6);

    // Still works afterwards.
    open();
    EXPECT_EQ(window->screenBounds().getWidth(), 918);
}

TEST_P(HostedEditor, EditorsBuiltAndDroppedWithoutShowingOrShownLate)
{
    // Hosts and validators build views they never attach, and attach others much later.
    for (int i = 0; i < 5; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> neverShown{instance->createEditor()};
        pumpMessages(20);
    }
    auto* early = instance->createEditorIfNeeded();
    ASSERT_NE(early, nullptr);
    pumpMessages(300);
    open(); // takes the same editor into a window
    const auto first = window->capture(screen);
    EXPECT_EQ(window->screenBounds().getWidth(), 918);
    EXPECT_GT(first.getPixelAt(459, 200).getBrightness(), 0.05f) << "painted, not black";
}

TEST_P(HostedEditor, OpensAndClosesWhileAudioRunsAndParametersAreAutomated)
{
    std::atomic<bool> running{true};
    std::thread audio{[&]
                      {
                          juce::AudioBuffer<float> block{2, 512};
                          while (running)
                          {
                              fillWithSine(block, 0.8f, 0.1f);
                              processBlock(*instance, block);
                              std::this_thread::sleep_for(std::chrono::milliseconds(5));
                          }
                      }};
    std::thread automation{[&]
                           {
                               const auto parameters = pluginParameters(*instance);
                               for (int step = 0; running; ++step)
                               {
                                   auto* p = parameters[static_cast<size_t>(step) % parameters.size()];
                                   p->setValueNotifyingHost(static_cast<float>(step % 100) / 100.0f);
                                   std::this_thread::sleep_for(std::chrono::milliseconds(2));
                               }
                           }};

    for (int i = 0; i < 10; ++i)
    {
        open();
        pumpMessages(100);
        window.reset();
    }
    open();
    pumpMessages(300);
    saveScreenshot(window->capture(screen), shot("while-automated"));
    running = false;
    audio.join();
    automation.join();
    EXPECT_EQ(window->screenBounds().getWidth(), 918);
}

TEST_P(HostedEditor, ClosesWhileAKnobIsBeingDragged)
{
    open();
    shareUsageData();
    const auto& knob = GetParam().knobs->front();
    const auto centre = window->toScreen(inEditor(knob.bounds));
    GestureCount gestures{parameterById(*instance, knob.parameterId)};
    screen.moveMouse(centre);
    screen.pressButton();
    screen.moveMouse(centre - juce::Point<int>{0, 20});
    ASSERT_EQ(gestures.begins, 1);
    window.reset();
    // The host must not be left holding the parameter (touch automation would keep it).
    EXPECT_EQ(gestures.ends, 1) << "the drag cut off by closing ended its gesture";
    screen.moveMouse(centre - juce::Point<int>{0, 40});
    screen.releaseButton();
    pumpMessages(100);
    EXPECT_EQ(gestures.begins, gestures.ends);

    // The press the closed editor lost does not go on in the next one: its first drag turns a knob.
    open();
    auto& parameter = parameterById(*instance, knob.parameterId);
    const auto start = parameter.getValue();
    screen.drag(centre, centre - juce::Point<int>{0, 40});
    pumpMessages(50);
    EXPECT_GT(parameter.getValue(), start);
}

TEST_P(HostedEditor, TwoInstancesEditorsOpenAndCloseTogether)
{
    auto other = loadPlugin(GetParam().bundle());
    ASSERT_NE(other, nullptr);
    const auto windowsBefore = screen.countWindows();
    for (int i = 0; i < 10; ++i)
    {
        open();
        EditorWindow second{*other, {40, 20}};
        pumpMessages(50);
        window.reset();
        pumpMessages(50);
    }
    pumpMessages(100);
    EXPECT_EQ(screen.countWindows(), windowsBefore);
}

// Musicians keep several instances open: closing one editor must not freeze the others.
TEST_P(HostedEditor, AMeterKeepsMovingWhenAnotherEditorOfTheBundleCloses)
{
    auto other = loadPlugin(GetParam().bundle());
    ASSERT_NE(other, nullptr);
    other->setRateAndBufferSizeDetails(44100.0, 512);
    other->prepareToPlay(44100.0, 512);

    open();
    shareUsageData(); // no form over the meters
    EditorWindow second{*other, {40, 20}};
    pumpMessages(400);
    window.reset();
    pumpMessages(200);

    // Audio that goes loud and quiet in turn, so the needle never rests.
    const auto meterArea = GetParam().meterBox + panelOrigin;
    juce::AudioBuffer<float> block{2, 512};
    const auto play = [&](float peak, int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(milliseconds);
        while (juce::Time::getMillisecondCounter() < end)
        {
            fillWithSine(block, peak, 0.2f);
            processBlock(*other, block);
            pumpMessages(11);
        }
    };
    play(0.01f, 1500);
    const auto quiet = second.capture(screen);
    play(1.0f, 500);
    const auto loud = second.capture(screen);
    EXPECT_GT(countChangedPixels(quiet, loud, meterArea), 20) << "the needle moved";
    other->releaseResources();
}

namespace
{
/** Presses each key and tells which parameters moved; Tab is followed by an arrow, which moves a
    knob if Tab landed on one. */
juce::String parametersMovedByKeys(HostedEditor& test, const std::vector<unsigned long>& keys)
{
    const auto before = parameterValues(*test.instance);
    for (const auto key : keys)
    {
        test.screen.pressKey(key);
        if (key == XK_Tab)
            test.screen.pressKey(XK_Up);
    }
    pumpMessages(100);
    return parametersMovedSince(*test.instance, before);
}

// Up, or Down for a knob at its top end.
unsigned long stepKeyFor(juce::AudioProcessorParameter& parameter)
{
    return parameter.getValue() > 0.99f ? XK_Down : XK_Up;
}

/** Whether an arrow key now turns the first control of the Tab order. */
bool anArrowTurnsTheFirstKnob(HostedEditor& test)
{
    auto& first = parameterById(*test.instance, test.GetParam().focusOrder.front());
    const auto start = first.getValue();
    test.screen.pressKey(stepKeyFor(first));
    pumpMessages(100);
    return first.getValue() != start;
}

const std::vector<unsigned long> keysUnderADialog{XK_Up,  XK_Down, XK_Left, XK_Right, XK_Delete, XK_BackSpace,
                                                  XK_Tab, XK_Tab,  XK_Tab,  XK_Tab,   XK_Tab,    XK_Tab};
} // namespace

// Keys typed while a dialog is up are meant for the dialog: none may turn a knob hidden under it.
TEST_P(HostedEditor, KeysUnderThePreferencesMoveNoKnobUntilTheyClose)
{
    open();
    shareUsageData();
    pumpMessages(100);
    screen.click(window->toScreen({888, 20})); // the cog
    pumpMessages(100);
    saveScreenshot(window->capture(screen), shot("keys-under-preferences"));
    // Shift+Tab from the dialog's first control reaches the cog, where Space opens the dialog that
    // is already open; then every key that works a knob.
    screen.pressKey(XK_Tab, true);
    EXPECT_EQ(parametersMovedByKeys(*this, {XK_space}), "");
    EXPECT_EQ(parametersMovedByKeys(*this, keysUnderADialog), "");

    const auto close = componentTitled("Close Preferences");
    ASSERT_FALSE(close.isEmpty());
    screen.click(window->toScreen(close.getCentre()));
    pumpMessages(100);
    EXPECT_TRUE(anArrowTurnsTheFirstKnob(*this)) << "the panel has the keys again";
}

TEST_P(HostedEditor, KeysUnderTheConsentFormMoveNoKnobUntilItIsAnswered)
{
    open();

    // A click on the dimmed panel beside the form gives the window the keyboard.
    screen.click(window->toScreen(inEditor(GetParam().knobs->front().bounds)));
    pumpMessages(100);
    EXPECT_EQ(parametersMovedByKeys(*this, keysUnderADialog), "");
    saveScreenshot(window->capture(screen), shot("keys-under-consent-form"));
    ASSERT_FALSE(consentFile().existsAsFile()) << "the keys answered nothing";

    const auto decline = buttonWithText("Don't share");
    ASSERT_FALSE(decline.isEmpty());
    screen.click(window->toScreen(decline.getCentre()));
    pumpUntil([] { return consentFile().existsAsFile(); }, 2000);
    pumpMessages(100);
    EXPECT_TRUE(anArrowTurnsTheFirstKnob(*this)) << "the panel has the keys again";
}

// Every open editor follows the consent file; the one the user answers in keeps the keyboard, and
// no other editor takes it when its poll sees the answer.
TEST_P(HostedEditor, AConsentAnsweredInOneEditorLeavesTheKeyboardWhereItIs)
{
    auto other = loadPlugin(GetParam().bundle());
    ASSERT_NE(other, nullptr);
    open();
    EditorWindow second{*other, {40, 20}};
    const auto answered = window->screenBounds();
    ASSERT_FALSE(answered.intersects(second.screenBounds()));

    shareUsageData();
    // Several polls of the consent file (every 200 ms) in both instances.
    pumpMessages(1000);
    const auto focus = screen.inputFocusBounds();
    EXPECT_TRUE(answered.contains(focus))
        << "keyboard in " << focus.toString() << ", answered in " << answered.toString();

    // A change that arrives only through the file moves the keyboard nowhere.
    const auto before = screen.inputFocus();
    consentFile().replaceWithText(
        consentFile().loadFileAsString().replace("userConsentsToAnalytics=\"1\"", "userConsentsToAnalytics=\"0\""));
    pumpMessages(1000);
    EXPECT_EQ(screen.inputFocus(), before);
}

// Hosts build views they never attach (to learn whether there is one) and keep them while they
// activate and deactivate the plug-in on their own thread. Until a view attaches, the plug-in's
// timers run on a thread of its own; this is for the sanitizer builds to watch.
TEST_P(HostedEditor, ActivationWhileAnUnattachedEditorsTimerRuns)
{
    std::unique_ptr<juce::AudioProcessorEditor> unattached{instance->createEditor()};
    ASSERT_NE(unattached, nullptr);
    juce::AudioBuffer<float> block{2, 512};
    for (int i = 0; i < 150; ++i)
    {
        instance->releaseResources();
        instance->prepareToPlay(44100.0, 512);
        for (int b = 0; b < 4; ++b)
        {
            fillWithSine(block, 0.5f, 0.1f);
            processBlock(*instance, block);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    unattached.reset();
    pumpMessages(50);

    // Still a working plug-in.
    open();
    EXPECT_EQ(window->screenBounds().getWidth(), 918);
}

// Hosts that close a plug-in window by hiding it keep the editor. The X server drops the drag's
// pointer grab with the window, so the release never reaches the plug-in.
TEST_P(HostedEditor, AHiddenWindowsLostReleaseEndsTheDrag)
{
    open();
    shareUsageData();
    pumpMessages(100);
    auto& dragged = parameterById(*instance, GetParam().interruptedKnob);
    GestureCount gestures{dragged};
    const auto from = knobCentre(GetParam().interruptedKnob);
    const auto up = dragged.getValue() < 0.5f;
    screen.moveMouse(from);
    screen.pressButton();
    for (int pixels = 10; pixels <= 40; pixels += 10)
        screen.moveMouse(from + juce::Point<int>{0, up ? -pixels : pixels});
    pumpMessages(50);
    const auto reached = dragged.getValue();
    ASSERT_EQ(gestures.begins, 1);

    window->setWindowVisible(false);
    screen.moveMouse(from + juce::Point<int>{0, up ? -80 : 80});
    screen.releaseButton();
    EXPECT_TRUE(pumpUntil([&] { return gestures.ends == 1; }, 1000)) << "the host's gesture ended at the release";
    EXPECT_EQ(gestures.begins, 1);
    EXPECT_EQ(dragged.getValue(), reached) << "the knob kept the value it reached";

    // Back on screen, the first drag turns the knob under the pointer, and nothing else.
    window->setWindowVisible(true);
    pumpMessages(200);
    auto& next = parameterById(*instance, GetParam().nextKnob);
    const auto before = parameterValues(*instance);
    const auto to = knobCentre(GetParam().nextKnob);
    screen.drag(to, to + juce::Point<int>{0, next.getValue() < 0.5f ? -40 : 40});
    pumpMessages(50);
    EXPECT_EQ(parametersMovedSince(*instance, before), next.getName(64) + " ");
    EXPECT_EQ(gestures.begins, gestures.ends);
    saveScreenshot(window->capture(screen), shot("after-hidden-drag"));
}

TEST_P(HostedEditor, ArrowKeysWorkTheKnobClickedLast)
{
    open();
    shareUsageData();
    pumpMessages(100);
    for (const auto* id : GetParam().clickedInTurn)
    {
        SCOPED_TRACE(id);
        auto& parameter = parameterById(*instance, id);
        screen.click(knobCentre(id));
        pumpMessages(50);
        EXPECT_EQ(parametersMovedByKeys(*this, {stepKeyFor(parameter)}), parameter.getName(64) + " ");
    }
}

namespace
{
/** A window of the host's own (a mixer, say), which the user may work in between two clicks. */
struct HostWindow : juce::Component
{
    HostWindow()
    {
        setOpaque(true);
        setBounds(1000, 40, 200, 120);
        addToDesktop(0);
        setVisible(true);
    }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::darkgrey); }
};
} // namespace

// Some hosts (Ardour among them) keep the keyboard in a window of their own between clicks in a
// plug-in's editor. Each click must leave the keys to the knob clicked, or to none.
TEST_P(HostedEditor, KeysNeverWorkAKnobClickedBeforeTheHostTookTheKeyboard)
{
    open();
    shareUsageData();
    pumpMessages(100);
    HostWindow hostWindow;
    pumpMessages(100);
    const auto& knobs = GetParam().clickedInTurn;
    for (size_t i = 0; i + 1 < knobs.size(); ++i)
    {
        auto& first = parameterById(*instance, knobs[i]);
        auto& last = parameterById(*instance, knobs[i + 1]);
        SCOPED_TRACE(juce::String{knobs[i]} + " then " + knobs[i + 1]);
        screen.click(knobCentre(knobs[i]));
        screen.setInputFocus(reinterpret_cast<unsigned long>(hostWindow.getWindowHandle()));
        pumpMessages(100);
        screen.click(knobCentre(knobs[i + 1]));
        pumpMessages(100);
        const auto moved = parametersMovedByKeys(*this, {stepKeyFor(last)});
        std::cout << "[ figures  ] " << GetParam().name << ": " << knobs[i] << ", host window, " << knobs[i + 1]
                  << ", arrow: moved \"" << moved << "\"" << std::endl;
        EXPECT_FALSE(moved.contains(first.getName(64))) << "the keys worked the knob clicked first";
        EXPECT_TRUE(moved.isEmpty() || moved == last.getName(64) + " ") << moved;
    }
}

// A host may refuse the plug-in's window the keyboard at a click and hand it over later. Until
// then the keys work no knob; from then on they work the knob clicked last.
TEST_P(HostedEditor, KeysWaitingForTheHostWorkTheKnobClickedLast)
{
    open();
    shareUsageData();
    pumpMessages(100);
    const auto& knobs = GetParam().clickedInTurn;
    auto& first = parameterById(*instance, knobs[0]);
    auto& last = parameterById(*instance, knobs[1]);
    screen.click(knobCentre(knobs[0]));
    const auto pluginWindow = screen.windowAt(knobCentre(knobs[0]));

    HostWindow hostWindow;
    pumpMessages(100);
    const auto hostKeyboard = reinterpret_cast<unsigned long>(hostWindow.getWindowHandle());
    screen.setInputFocus(hostKeyboard);
    screen.refuseInputFocusRequestsOf(pluginWindow);
    screen.click(knobCentre(knobs[1]));
    pumpMessages(100);
    ASSERT_EQ(screen.inputFocus(), hostKeyboard) << "the host kept the keyboard";
    EXPECT_EQ(parametersMovedByKeys(*this, {stepKeyFor(last)}), "");

    screen.setInputFocus(pluginWindow);
    pumpMessages(100);
    const auto moved = parametersMovedByKeys(*this, {stepKeyFor(last)});
    EXPECT_EQ(moved, last.getName(64) + " ") << "not " << first.getName(64);
}

INSTANTIATE_TEST_SUITE_P(BothPlugIns, HostedEditor, ::testing::ValuesIn(products),
                         [](const auto& test) { return std::string{test.param.name}; });
