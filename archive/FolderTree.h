// The mailbox folder tree as a model: nodes in parent/child order with text, image and the
// check states the GUI shows and the save job and the CLI's folder selection read.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "archive/FolderRecords.h"

namespace korvale {

// Check states, as the tree's state images number them.
inline constexpr int kCheckUnchecked = 1;
inline constexpr int kCheckChecked = 2;
inline constexpr int kCheckPartly = 3;

struct FolderTreeNode {
    NodeId id = kNoNode;
    NodeId parent = kNoNode;
    std::vector<NodeId> children;  // in insertion order
    std::string text;
    int image = 0;
    int selectedImage = 0;
    int check = kCheckUnchecked;
    bool bold = false;
    bool expanded = false;
    int kind = kFolderMail;
    std::string folderKey;
};

class FolderTree {
public:
    void Clear();
    bool Empty() const { return m_nodes.empty(); }
    std::size_t Size() const { return m_nodes.size(); }

    // The root is the first node inserted with no parent; ids are dense from 0.
    NodeId Root() const { return m_nodes.empty() ? kNoNode : 0; }
    // Inserts a node as the last child of parent (kNoNode: a new root; only one is kept).
    NodeId Insert(NodeId parent, const std::string& text, int image, int kind, const std::string& folderKey);
    bool Contains(NodeId id) const { return id >= 0 && static_cast<std::size_t>(id) < m_nodes.size(); }
    const FolderTreeNode& Node(NodeId id) const { return m_nodes.at(static_cast<std::size_t>(id)); }
    FolderTreeNode& Node(NodeId id) { return m_nodes.at(static_cast<std::size_t>(id)); }

    // Expands a node and all its ancestors.
    void ExpandPath(NodeId id);

    int CheckState(NodeId id) const { return Node(id).check; }
    void SetCheckState(NodeId id, int state) { Node(id).check = state; }
    void SetAllChecks(int state);
    // A node counts as ticked for saving when it is checked or partly checked.
    bool IsTicked(NodeId id) const { return CheckState(id) != kCheckUnchecked; }

    // A click on a node's check box: toggles it, gives the subtree the new state and
    // recomputes the ancestors. Returns false when nothing changed (the root has no children).
    bool ClickCheckBox(NodeId id);

    // The node message 1043 selects: the next visible node after the root.
    NodeId FirstNodeBelowRoot() const;

    // Every node in pre-order (parents before children, children in order).
    std::vector<NodeId> PreOrder() const;

    // Path of display names from the node below the root down to this node.
    std::vector<std::string> NamePath(NodeId id) const;

private:
    void SetSubtree(NodeId id, int state);
    int StateFromChildren(NodeId id) const;

    std::vector<FolderTreeNode> m_nodes;
};

}  // namespace korvale
