#include "analytics/CountlyUser.h"

#include "analytics/UserFile.h"

namespace vendrosil::analytics
{

juce::String getOrCreateUuid(const juce::File& file)
{
    const auto content = readUserFile(file, userFileLimits::userId);
    juce::Uuid uuid(content.asText());

    if (uuid.isNull())
    {
        uuid = juce::Uuid();

        // A file refused for its kind or size is left as it is: the new identifier serves this run,
        // as when the write fails. A failed write only costs a new identifier at the next start.
        if (content.outcome != UserFileContent::Outcome::refused)
        {
            file.create();
            file.replaceWithText(uuid.toDashedString(), false, false, "\r\n");
        }
    }

    return uuid.toDashedString();
}

CountlyUser::CountlyUser(const juce::File& dataDirectory)
    : userIdFile(dataDirectory.getChildFile("user.id")), userId(getOrCreateUuid(userIdFile))
{
}

juce::String CountlyUser::getUserId() const { return userId; }

void CountlyUser::setProperty(const juce::String& name, const juce::String& value)
{
    const std::lock_guard<std::mutex> guard(propertiesLock);
    properties.set(name, value);
}

juce::String CountlyUser::getProperty(const juce::String& name) const
{
    const std::lock_guard<std::mutex> guard(propertiesLock);
    return properties.getValue(name, {});
}

bool CountlyUser::hasProperties() const
{
    const std::lock_guard<std::mutex> guard(propertiesLock);
    return properties.size() > 0;
}

JsonElement CountlyUser::getPropertiesAsJsonElement() const
{
    const std::lock_guard<std::mutex> guard(propertiesLock);
    JsonElement element;

    for (int i = 0; i < properties.size(); ++i)
        element.setStringAttribute(properties.getAllKeys()[i], properties.getAllValues()[i]);

    return element;
}

} // namespace vendrosil::analytics
