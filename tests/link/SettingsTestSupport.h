// Test support of the settings groups: a fixture that configures the choice lists of
// g_UISysTable for a model and restores g_wfmParam after each test, and the model
// indexes the tests use.
#pragma once

#include <gtest/gtest.h>

// Model indexes (rows of g_Machinetype) by volts/div family.
constexpr int kModel102 = 0;  // fine steps below; volts/div to 5 V, fewer persistence times
constexpr int kModel104 = 1;  // neither family
constexpr int kModel202 = 2;  // neither family; store depths 4K, 40K, 1M
constexpr int kModel302 = 5;  // fine steps below
constexpr int kModel304 = 6;  // fine steps above
constexpr int kModel402 = 8;  // fine steps above
constexpr int kModel404 = 9;  // fine steps above
constexpr int kModel504 = 11; // fine steps above
constexpr int kModel900 = 12; // fine steps below

class SettingsGroupTest : public testing::Test {
protected:
    void TearDown() override;

    // Configures g_UISysTable for the model in English and sets g_wfmParam.nControlType;
    // fails the test when the library has no configuration for it.
    static void UseModel(int model);
    // The global index of UI index ui in the configured model's list of key.
    static int GlobalOf(const char* key, int ui);
    // The configured model's choice name at UI index ui of key.
    static const char* NameOf(const char* key, int ui);
};
