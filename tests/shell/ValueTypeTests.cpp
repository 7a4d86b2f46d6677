/*
 * Checks small value types. MeterValue keeps values from 0 to 1 inclusive and turns anything else,
 * NaN and infinity included, into 0. Angle hands back the radians it was built with, and the
 * identity functions report the project name and version. The initial plugin state is a bare tree
 * with an Analytics child, and PluginModel hands out deep copies of it.
 */
#include "shell/Angle.h"
#include "shell/Bounded.h"
#include "shell/PluginIdentity.h"
#include "shell/PluginModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Bounded, KeepsValuesInRangeAndZeroesTheRest)
{
    const std::pair<float, float> cases[]{
        {0.0f, 0.0f},
        {0.5f, 0.5f},
        {1.0f, 1.0f},
        {1.0001f, 0.0f},
        {-0.1f, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 0.0f},
    };
    for (const auto& [in, held] : cases)
        EXPECT_EQ(static_cast<float>(utils::MeterValue{in}), held) << in;
}

TEST(Angle, HoldsRadians)
{
    const utils::Angle<float> angle{1.25f};
    EXPECT_EQ(static_cast<float>(angle), 1.25f);
}

TEST(Identity, ProjectNameAndVersion)
{
    EXPECT_EQ(vendrosil::getProjectName(), "Vesk Plug-In Suite");
    EXPECT_EQ(vendrosil::getProjectVersion(), "2.0.1");
}

TEST(PluginModel, StateTreeHasAnAnalyticsChild)
{
    const auto tree = veskPluginSuite::buildInitialPluginState();
    EXPECT_EQ(tree.getType().toString(), "VeskPlugin");
    EXPECT_EQ(tree.getNumProperties(), 0);
    EXPECT_TRUE(tree.getChildWithName("Analytics").isValid());

    veskPluginSuite::PluginModel model;
    auto copy = model.copyState();
    copy.setProperty("x", 1, nullptr);
    EXPECT_FALSE(model.copyState().hasProperty("x")); // a deep copy
}
