// Folder tree model: node storage and the check-box rules shared by the GUI and the CLI.
#include "archive/FolderTree.h"

namespace korvale {

// Keeps the tree in one flat vector and links nodes by id, the position at which each was
// inserted, so links survive when the vector grows. Clearing makes earlier ids invalid. A click on
// a check box changes the node, recomputes its ancestors from their direct children and then
// pushes the new state down the subtree.
void FolderTree::Clear() { m_nodes.clear(); }

NodeId FolderTree::Insert(NodeId parent, const std::string& text, int image, int kind, const std::string& folderKey)
{
    // An unknown parent is replaced by the root; kNoNode is kept and gives a node without a
    // parent.
    if (parent != kNoNode && !Contains(parent)) parent = Root();
    FolderTreeNode node;
    node.id = static_cast<NodeId>(m_nodes.size());
    node.parent = parent;
    node.text = text;
    node.image = image;
    node.selectedImage = image;
    node.kind = kind;
    node.folderKey = folderKey;
    m_nodes.push_back(std::move(node));
    const NodeId id = m_nodes.back().id;
    // The parent is looked up after push_back, which may move the nodes and would leave an earlier
    // reference dangling.
    if (parent != kNoNode) Node(parent).children.push_back(id);
    return id;
}

void FolderTree::ExpandPath(NodeId id)
{
    for (NodeId n = id; Contains(n); n = Node(n).parent) Node(n).expanded = true;
}

void FolderTree::SetAllChecks(int state)
{
    for (auto& node : m_nodes) node.check = state;
}

// Sets the descendants but not the node itself; id must exist.
void FolderTree::SetSubtree(NodeId id, int state)
{
    // Iterative so a deep tree from a hostile archive cannot exhaust the stack.
    std::vector<NodeId> pending(Node(id).children);
    while (!pending.empty()) {
        const NodeId n = pending.back();
        pending.pop_back();
        Node(n).check = state;
        pending.insert(pending.end(), Node(n).children.begin(), Node(n).children.end());
    }
}

// A partly checked child fits neither case, so it makes the parent partly checked too. Without
// children the result is unchecked.
int FolderTree::StateFromChildren(NodeId id) const
{
    bool allChecked = true;
    bool allUnchecked = true;
    for (NodeId child : Node(id).children) {
        const int s = Node(child).check;
        allChecked = allChecked && s == kCheckChecked;
        allUnchecked = allUnchecked && s == kCheckUnchecked;
    }
    if (allUnchecked) return kCheckUnchecked;
    return allChecked ? kCheckChecked : kCheckPartly;
}

bool FolderTree::ClickCheckBox(NodeId id)
{
    if (!Contains(id) || Node(Root()).children.empty()) return false;
    FolderTreeNode& node = Node(id);
    // A partly checked box becomes unchecked, not checked.
    node.check = node.check == kCheckUnchecked ? kCheckChecked : kCheckUnchecked;

    if (node.parent != kNoNode) {
        // The parent follows when all its children agree; every ancestor above is then
        // recomputed from its children.
        NodeId start = id;
        // With one sibling checked and the other just clicked on, both agree, so the parent
        // becomes checked and the loop goes on from its own parent.
        const int parentState = StateFromChildren(node.parent);
        if (parentState == node.check) {
            Node(node.parent).check = parentState;
            start = node.parent;
        }
        for (NodeId a = Node(start).parent; a != kNoNode; a = Node(a).parent) Node(a).check = StateFromChildren(a);
    }
    // This can come last, since the ancestors depend on this node's state and not on what lies
    // below it.
    SetSubtree(id, Node(id).check);
    return true;
}

NodeId FolderTree::FirstNodeBelowRoot() const
{
    if (Empty() || Node(Root()).children.empty()) return kNoNode;
    return Node(Root()).children.front();
}

std::vector<NodeId> FolderTree::PreOrder() const
{
    std::vector<NodeId> order;
    if (Empty()) return order;
    order.reserve(m_nodes.size());
    std::vector<NodeId> pending{Root()};
    while (!pending.empty()) {
        const NodeId n = pending.back();
        pending.pop_back();
        order.push_back(n);
        const auto& children = Node(n).children;
        // Pushed in reverse, so the first child is taken off the stack first and siblings keep
        // their order.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return order;
}

std::vector<std::string> FolderTree::NamePath(NodeId id) const
{
    std::vector<std::string> names;
    // Walks upwards and inserts at the front, so names run from the top down, without the root.
    for (NodeId n = id; Contains(n) && n != Root(); n = Node(n).parent) names.insert(names.begin(), Node(n).text);
    return names;
}

}  // namespace korvale
