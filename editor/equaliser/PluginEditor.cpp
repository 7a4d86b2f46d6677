#include "editor/equaliser/PluginEditor.h"

#include "editor/equaliser/MainControls.h"

#include <Vesk2BinaryData.h>

namespace vesk2
{

PluginEditor::PluginEditor(veskPluginSuite::PluginFilter& filterToEdit) : veskPluginSuite::PluginEditor(filterToEdit)
{
    setBackgroundImage(juce::ImageFileFormat::loadFrom(binaryData::background2x_png, binaryData::background2x_pngSize),
                       2.0);
    setMainControls(std::make_unique<MainControls>(filterToEdit));
}

PluginEditor::~PluginEditor() = default;

void PluginEditor::meteringTimerCallback()
{
    if (auto* panel = dynamic_cast<MainControls*>(getMainControls()))
        panel->updateMeters();
}

} // namespace vesk2
