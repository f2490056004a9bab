// The choices a box is known to hold: a fill is kept and answers later questions, any change
// to the box's list by anyone else is seen, and a box that goes away or is swapped for
// another is not asked about again.
#include "display/CComboChoices.h"

#include <QComboBox>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QStringList kVolts{"5mV", "10mV", "20mV"};

TEST(CComboChoicesTest, AFillIsKeptAndAnyOtherChangeToTheListIsSeen) {
    struct Case {
        const char* name;
        std::function<void(QComboBox&)> change;
        QStringList reads; // the box's list after the change
    };
    const Case cases[] = {
        {"nothing", [](QComboBox&) {}, kVolts},
        {"an entry renamed",
         [](QComboBox& box) { box.setItemText(1, "12mV"); },
         {"5mV", "12mV", "20mV"}},
        {"an entry added",
         [](QComboBox& box) { box.addItem("50mV"); },
         {"5mV", "10mV", "20mV", "50mV"}},
        {"an entry taken out", [](QComboBox& box) { box.removeItem(0); }, {"10mV", "20mV"}},
        {"emptied and filled again",
         [](QComboBox& box) {
             box.clear();
             box.addItems({"1ns", "2ns", "5ns"});
         },
         {"1ns", "2ns", "5ns"}},
        {"sorted",
         [](QComboBox& box) { box.model()->sort(0, Qt::DescendingOrder); },
         {"5mV", "20mV", "10mV"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QComboBox box;
        CComboChoices choices;
        choices.Fill(&box, kVolts);
        ASSERT_EQ(box.count(), 3);
        EXPECT_TRUE(choices.Holds(&box, kVolts, 0));
        c.change(box);
        EXPECT_EQ(choices.Holds(&box, kVolts, 0), c.reads == kVolts);
        EXPECT_TRUE(choices.Holds(&box, c.reads, 0));
        choices.Fill(&box, kVolts);
        QStringList texts;
        for (int i = 0; i < box.count(); ++i) {
            texts.append(box.itemText(i));
        }
        EXPECT_EQ(texts, kVolts);
    }
}

TEST(CComboChoicesTest, ExtraEntriesAfterTheChoicesAreCounted) {
    QComboBox box;
    CComboChoices choices;
    choices.Fill(&box, kVolts);
    box.addItem("3.3mV");
    EXPECT_TRUE(choices.Holds(&box, kVolts, 1));
    EXPECT_FALSE(choices.Holds(&box, kVolts, 0));
    EXPECT_FALSE(choices.Holds(&box, kVolts, 2));
    // Filling with the choices alone drops the extra entry.
    choices.Fill(&box, kVolts);
    EXPECT_EQ(box.count(), 3);
    EXPECT_TRUE(choices.Holds(&box, kVolts, 0));
}

TEST(CComboChoicesTest, ABoxThatGoesOrIsSwappedIsNotTakenForTheOldOne) {
    CComboChoices choices;
    auto first = std::make_unique<QComboBox>();
    choices.Fill(first.get(), kVolts);
    first.reset();
    QComboBox second;
    EXPECT_FALSE(choices.Holds(&second, kVolts, 0));
    EXPECT_FALSE(choices.Holds(nullptr, kVolts, 0));
    choices.Fill(&second, kVolts);
    EXPECT_EQ(second.count(), 3);

    // The same box with a new list of its own.
    auto model = std::make_unique<QStandardItemModel>();
    model->appendRow(new QStandardItem("1V"));
    second.setModel(model.get());
    EXPECT_FALSE(choices.Holds(&second, kVolts, 0));
    EXPECT_TRUE(choices.Holds(&second, {"1V"}, 0));
    model->item(0)->setText("2V");
    EXPECT_FALSE(choices.Holds(&second, {"1V"}, 0));
}

} // namespace
