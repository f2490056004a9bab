// The fixed items of the parameter tree, in insertion order. Constants only; any thread.
#pragma once

#include <array>

// Images of the tree's items.
enum PartTreeImage : int {
    IMAGE_COMPUTER = 1,   // the root
    IMAGE_KNOB = 2,       // a group
    IMAGE_DIAMOND = 3,    // a parameter
    IMAGE_SINE = 4,       // CH1, CH2, Math
    IMAGE_SINE_FRAME = 5, // CH1, CH2, Math when selected
    IMAGE_SCREEN = 6,     // "Data"
    IMAGE_WRENCH = 7,     // "Setup"
};

struct PartTreeNode {
    int id;            // node id: the row of the caption in ItemName
    int parent;        // node id of the parent (the latest item inserted with it); 0 for the root
    int image;         // PartTreeImage
    int selectedImage; // PartTreeImage
    bool eye;          // carries an eye, shown at start
    int data;          // item data: the id, or 0 for a group that decides nothing
};

inline constexpr int kPartTreeNodeCount = 121;

// The tree's items; a parent always comes before its children.
const std::array<PartTreeNode, kPartTreeNodeCount>& PartTreeNodes();
