/*
 * Builds the table of tree items at compile time. MakeNodes adds the entries in insertion order
 * through Group, Leaf and Trace, which fill in the images and the item data, and PartTreeNodes
 * hands out the one constant array. Ids of leaves may repeat under different parents, so an id
 * alone does not always identify an item.
 */
#include "panel/CPartTreeNodes.h"

#include <cstddef>

namespace {

constexpr PartTreeNode Group(int id, int parent, int data = 0) {
    return {id, parent, IMAGE_KNOB, IMAGE_KNOB, false, data};
}

constexpr PartTreeNode Leaf(int id, int parent) {
    return {id, parent, IMAGE_DIAMOND, IMAGE_DIAMOND, false, id};
}

constexpr PartTreeNode Trace(int id) {
    return {id, 3, IMAGE_SINE, IMAGE_SINE_FRAME, true, id};
}

constexpr std::array<PartTreeNode, kPartTreeNodeCount> MakeNodes() {
    std::array<PartTreeNode, kPartTreeNodeCount> nodes{};
    std::size_t n = 0;
    const auto add = [&nodes, &n](PartTreeNode node) { nodes[n++] = node; };
    const auto leaves = [&add](int first, int last, int parent) {
        for (int id = first; id <= last; ++id) {
            add(Leaf(id, parent));
        }
    };

    add({1, 0, IMAGE_COMPUTER, IMAGE_COMPUTER, false, 0});
    add({2, 1, IMAGE_SCREEN, IMAGE_SCREEN, false, 0});
    add(Group(3, 2));
    add(Trace(4));
    add(Trace(5));
    add(Trace(6));
    add({13, 1, IMAGE_WRENCH, IMAGE_WRENCH, false, 0});
    add(Group(14, 13));
    leaves(15, 20, 14);
    add(Group(21, 13));
    leaves(22, 24, 21);
    add(Leaf(27, 21));
    add(Group(28, 13));
    // Leaves 31-37 occur under both 29 and 30, so these two groups carry their id as data;
    // CPartTreeView reads it from the parent to tell the channels apart.
    add(Group(29, 28, 29));
    leaves(31, 37, 29);
    add(Group(30, 28, 30));
    leaves(31, 37, 30);
    add(Group(38, 28));
    leaves(39, 40, 38);
    add(Group(41, 38));
    leaves(42, 44, 41);
    add(Group(45, 13));
    add(Group(47, 45));
    add(Leaf(48, 47));
    add(Group(49, 45));
    leaves(50, 51, 49);
    add(Group(52, 13, 52));
    add(Group(53, 52, 53));
    leaves(54, 57, 53);
    add(Leaf(59, 53));
    add(Group(58, 53));
    leaves(60, 61, 58);
    add(Group(62, 53));
    leaves(63, 67, 62);
    add(Group(68, 53));
    add(Leaf(69, 68));
    add(Group(70, 68));
    leaves(71, 73, 70);
    add(Group(74, 53));
    leaves(75, 81, 74);
    add(Group(84, 53));
    leaves(85, 87, 84);
    add(Leaf(88, 53));
    add(Leaf(89, 52));
    add(Group(90, 13));
    for (int meas = 91; meas <= 98; ++meas) {
        // Data 91-98 tells the slots apart, as leaves 99 and 100 repeat under each.
        add(Group(meas, 90, meas));
        leaves(99, 100, meas);
    }
    add(Group(101, 13));
    leaves(102, 109, 101);
    add(Group(110, 13));
    add(Leaf(111, 110));
    return nodes;
}

constexpr std::array<PartTreeNode, kPartTreeNodeCount> kNodes = MakeNodes();
// One entry too few leaves a zero id at the end and fails here; one too many writes outside the
// array, which constant evaluation rejects.
static_assert(kNodes.back().id == 111, "the tree holds exactly its 121 items");

} // namespace

const std::array<PartTreeNode, kPartTreeNodeCount>& PartTreeNodes() {
    return kNodes;
}
