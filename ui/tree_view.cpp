// [SECTION] index: nodes: loading, sizes, placement, hits, drawing | tree
// view: attributes, layout, input, drawing, removal
#include "ui/tree_view.h"

#include <tinyxml.h>

#include <algorithm>

#include "ui/attributes.h"
#include "ui/text_util.h"

namespace MYUI {

ZRGL_DEFINE_CLASS(TreeView, "TreeView", Scrollable);

namespace {

// Right and bottom edges are excluded, so a point on the border of two rows belongs to one only:
// with rows 0..30 and 30..60, y = 30 hits the second.
bool Contains(const Rect& r, const Point& p) {
  return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

// Climbs from node through its parents, so root itself counts as inside; a null node answers
// false, which lets RemoveNode pass an empty selection.
bool InSubtree(const TreeNode* root, const TreeNode* node) {
  for (const TreeNode* n = node; n; n = n->ParentNode)
    if (n == root) return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Nodes

TreeNode::TreeNode(TreeView* owner) : Owner(owner) {}

TreeNode::~TreeNode() {
  // Each child releases its own children in turn, so letting go of a root lets go of its whole
  // subtree.
  for (TreeNode* child : ChildNodes) child->Release();
}

// Every element under "Nodes" becomes a child, whatever its tag, and is loaded by the same method,
// so the tree is as deep as the XML nesting. The shown texts are converted from the keys here
// once; changing a key later does not change the text.
void TreeNode::Load(const TiXmlElement* e) {
  ReadString(e, "PrevTextKey", PrevTextKey);
  ReadInt(e, "PrevTextDetail", PrevTextDetail);
  ReadString(e, "SuffTextKey", SuffTextKey);
  ReadInt(e, "SuffTextDetail", SuffTextDetail);
  PrevText = StringToWString(PrevTextKey);
  SuffText = StringToWString(SuffTextKey);
  const TiXmlElement* nodes = FindElement(e, "Nodes");
  for (const TiXmlElement* c = nodes ? nodes->FirstChildElement() : nullptr; c; c = c->NextSiblingElement())
    AddChildNode()->Load(c);
}

// Does not ask for a relayout, unlike AddRootNode: nodes added to a tree already laid out need an
// InvalidateLayout from the caller.
TreeNode* TreeNode::AddChildNode() {
  auto* child = new TreeNode(Owner);
  child->ParentNode = this;
  ChildNodes.push_back(child);
  return child;
}

int32_t TreeNode::Depth() const {
  int32_t d = 0;
  for (const TreeNode* n = ParentNode; n; n = n->ParentNode) ++d;
  return d;
}

// Where a row's text begins. Roots are already one step in, which leaves room for the sign: with
// Indent 20 a root's text starts at 20 and its child's at 40.
int32_t TreeNode::DepthOffset() const { return Owner->Indent * (Depth() + 1); }

// Counts one line for the node and one for each descendant that is visible: with LineHeight 30, an
// expanded node with two collapsed children is 90 high.
int32_t TreeNode::GetHeight() const {
  int32_t h = Owner->LineHeight;
  if (Expanded)
    for (const TreeNode* c : ChildNodes) h += c->GetHeight();
  return h;
}

// The widest visible line of the subtree, not a sum; descendants of a collapsed node do not widen
// the tree.
int32_t TreeNode::GetWidth() const {
  FontImpl* fonts = FontImpl::GetInstance();
  int32_t w = DepthOffset() + Owner->SmallImageSize.width +
              fonts->GetTextWidth(PrevText, Owner->TextFont, Owner->StyleAt(PrevTextDetail)) +
              fonts->GetTextWidth(SuffText, Owner->TextFont, Owner->StyleAt(SuffTextDetail));
  if (Expanded)
    for (const TreeNode* c : ChildNodes) w = std::max(w, c->GetWidth());
  return w;
}

// Rows span the whole width; the depth shows only in the drawing.
void TreeNode::SetLeft(int32_t x) {
  RowRect = {x, RowRect.top, x + RowRect.Width(), RowRect.bottom};
  if (Expanded)
    for (TreeNode* c : ChildNodes) c->SetLeft(x);
}

void TreeNode::SetWidth(int32_t w) {
  RowRect.right = RowRect.left + w;
  if (Expanded)
    for (TreeNode* c : ChildNodes) c->SetWidth(w);
}

void TreeNode::SetHeight(int32_t h) {
  RowRect.bottom = RowRect.top + h;
  if (Expanded)
    for (TreeNode* c : ChildNodes) c->SetHeight(h);
}

// Places the node and its visible descendants one below the other and returns the y for the next
// row: from 100 with LineHeight 30 and two leaf children the rows start at 100, 130 and 160, and
// the answer is 190. The row keeps its height, so SetHeight must have run before.
int32_t TreeNode::SetTop(int32_t y) {
  RowRect = {RowRect.left, y, RowRect.right, y + RowRect.Height()};
  int32_t next = y + Owner->LineHeight;
  if (Expanded)
    for (TreeNode* c : ChildNodes) next = c->SetTop(next);
  return next;
}

TreeNode* TreeNode::HitTest(const Point& p) {
  // RowRect covers the node's own line only, so the children must be searched separately. Those of
  // a collapsed node are skipped because their rectangles are left from an earlier placement.
  if (Contains(RowRect, p)) return this;
  if (!Expanded) return nullptr;
  for (TreeNode* c : ChildNodes)
    if (TreeNode* hit = c->HitTest(p)) return hit;
  return nullptr;
}

Rect TreeNode::SignPlace(const Size* image) const {
  // Moves the row so that the sign ends where the text begins: with Indent 20 and a sign 16 wide,
  // a root's sign starts 4 from the row's left edge.
  return Control::PlaceCentredV(RowRect.Offset(DepthOffset() - Owner->PSignSize.width, 0), image);
}

bool TreeNode::HitSign(const Point& p) const {
  if (ChildNodes.empty()) return false;
  return Contains(SignPlace(Owner->PSignImage.IsEmpty() ? nullptr : &Owner->PSignSize), p);
}

void TreeNode::Draw() {
  TreeView* v = Owner;
  // The highlight is drawn first so that the sign and the texts lie on top of it.
  if (v->SelectedNode == this) v->DrawImageWithOption(RowRect, v->BackColor, v->HLImageA);
  if (!ChildNodes.empty()) {
    const ImageRef& sign = Expanded ? v->MSignImage : v->PSignImage;
    const Size& size = Expanded ? v->MSignSize : v->PSignSize;
    v->DrawImageWithOption(SignPlace(sign.IsEmpty() ? nullptr : &size), v->BackColor, sign);
  }
  FontImpl* fonts = FontImpl::GetInstance();
  // Both texts are placed in this one box, which starts at the depth offset; only their alignment
  // tells them apart.
  const Rect box{RowRect.left + DepthOffset(), RowRect.top, RowRect.right, RowRect.bottom};
  auto text = [&](const std::wstring& t, int32_t style, int32_t align) {
    if (t.empty()) return;
    const FontStyle& s = v->StyleAt(style);
    const Rect placed = fonts->MeasureText(t, v->TextFont, s, box, true, align);
    fonts->DrawText(t, v->TextFont, s, placed, true, false, Rect{}, v->LineSpacing, align);
  };
  text(PrevText, PrevTextDetail, 3);
  text(SuffText, SuffTextDetail, 5);
  if (Expanded)
    for (TreeNode* c : ChildNodes) c->Draw();
}

// ---------------------------------------------------------------------------
// [SECTION] Tree view

namespace {

void ReadTextDetail(const TiXmlElement* e, FontStyle& style) { ReadFontStyle(e, "TextDetail", style); }

void ReadNodes(const TiXmlElement* e, const Attribute<TreeView>& self, TreeView& view) {
  const TiXmlElement* nodes = FindElement(e, self.name);
  for (const TiXmlElement* c = nodes ? nodes->FirstChildElement() : nullptr; c; c = c->NextSiblingElement())
    view.AddRootNode()->Load(c);
}

}  // namespace

// A copy adds the source's styles to its own and takes no nodes.
LB_CONTROL_ATTRIBUTES(TreeView, Scrollable,
    Attr<&TreeView::HLImageA>("HLImageA"),
    Attr<&TreeView::HLImageShow>("HLImageShow"),
    Attr<&TreeView::LineHeight>("LineHeight"),
    Attr<&TreeView::Indent>("Indent"),
    Attr<&TreeView::PSignImage>("PSignImage"),
    Attr<&TreeView::MSignImage>("MSignImage"),
    Attr<&TreeView::SmallImage>("SmallImage"),
    List<&TreeView::TextDetails, &ReadTextDetail, ListCopy::kAppend>("TextDetails", "TextDetail"),
    Attribute<TreeView>{"Nodes", &ReadNodes, nullptr})

TreeView::~TreeView() {
  // RemoveNode erases from RootNodes, so the loop runs over a copy.
  const std::vector<TreeNode*> roots = RootNodes;
  for (TreeNode* n : roots) RemoveNode(n);
}

// An index outside TextDetails gives the default style, so a node may name a style the layout does
// not define.
const FontStyle& TreeView::StyleAt(int32_t index) const {
  if (index < 0 || size_t(index) >= TextDetails.size()) return DefaultTextStyle();
  return TextDetails[size_t(index)];
}

TreeNode* TreeView::AddRootNode() {
  auto* node = new TreeNode(this);
  RootNodes.push_back(node);
  InvalidateLayout();
  return node;
}

// Takes root nodes only; any other pointer, null included, is ignored without being followed.
void TreeView::RemoveNode(TreeNode* node) {
  auto it = std::find(RootNodes.begin(), RootNodes.end(), node);
  if (it == RootNodes.end()) return;
  RootNodes.erase(it);
  // A selected node anywhere in the subtree goes with it.
  if (InSubtree(node, SelectedNode)) SelectedNode = nullptr;
  // Released only after the selection check, which walks the parent links of nodes this call may
  // destroy.
  node->Release();
  InvalidateLayout();
}

void TreeView::Refresh() {
  Label::Refresh();
  // A refresh empties the tree, so the screen has to add its nodes again afterwards. The copy is
  // needed because each removal changes RootNodes.
  const std::vector<TreeNode*> roots = RootNodes;
  for (TreeNode* n : roots) RemoveNode(n);
}

void TreeView::NotifyCreated(UIEventArgs* a) {
  Scrollable::NotifyCreated(a);
  // The image sizes are taken once here and then used for measuring, drawing and hit tests; code
  // that changes an image later must update its size too.
  PSignSize = PSignImage.FrameSize();
  MSignSize = MSignImage.FrameSize();
  SmallImageSize = SmallImage.FrameSize();
}

// Roots stack, so heights add up while the widest one sets the width. Padding and scroll bars are
// added because the size passed on is that of the whole control, not of the rows alone.
void TreeView::Layout() {
  int32_t width = 0, height = 0;
  for (const TreeNode* n : RootNodes) {
    width = std::max(width, n->GetWidth());
    height += n->GetHeight();
  }
  ApplyContentSize({width + Padding.left + Padding.right + VBarWidth(),
                    height + Padding.top + Padding.bottom + HBarHeight()});
}

// Gives every visible row its rectangle from the current offsets. The order matters: SetWidth
// measures from the left edge, and SetTop keeps the height that SetHeight has just set. Rows take
// the width of the content, not of the view, so the highlight reaches across when scrolled
// sideways.
void TreeView::PlaceRows() {
  const Rect p = GetPreferredInnerRect();
  int32_t y = p.top - OffsetY();
  for (TreeNode* n : RootNodes) {
    n->SetLeft(p.left - OffsetX());
    n->SetWidth(p.Width());
    n->SetHeight(LineHeight);
    y = n->SetTop(y);
  }
}

void TreeView::ArrangeChildren() {
  PlaceScrollBars();
  PlaceRows();
  Invalidate();
}

void TreeView::OnScrollY(UIEventArgs*) {
  // The rows are nodes, not child controls, so scrolling has to place them anew from the offset.
  ArrangeChildren();
  Invalidate();
}

void TreeView::OnScrollX(UIEventArgs*) {
  ArrangeChildren();
  Invalidate();
}

TreeNode* TreeView::FindNodeAt(const Point& p) {
  for (TreeNode* n : RootNodes)
    if (TreeNode* hit = n->HitTest(p)) return hit;
  return nullptr;
}

// A press on the sign only opens or closes the node and leaves the selection alone, even when the
// selected node becomes hidden. A press elsewhere on the row selects it, and selecting the same
// node again sends no event.
void TreeView::Click(UIEventArgs* a) {
  Control::Click(a);
  if (!a || Moved || a->Button != 1) return;
  const Point p{a->LocalX, a->LocalY};
  TreeNode* node = FindNodeAt(p);
  if (!node) return;
  if (node->HitSign(p)) {
    node->Expanded = !node->Expanded;
    InvalidateLayout();
    return;
  }
  if (node == SelectedNode) return;
  // Set before the event goes out, so a handler that reads SelectedNode finds the new node.
  SelectedNode = node;
  Invalidate();
  UIEventArgs e;
  e.Sender = this;
  // The node travels as a bare pointer, and the record itself lives on this stack frame, so a
  // handler must not keep the record.
  e.Param1 = reinterpret_cast<intptr_t>(node);
  SendEvent(UIEvent::kTreeNodeEvent, &e);
}

void TreeView::FocusPoint(UIEventArgs* a) {
  Control::FocusPoint(a);
  if (!a || a->Button != 1) return;
  const Point p{a->LocalX, a->LocalY};
  TreeNode* node = FindNodeAt(p);
  // The sign is left to Click, which already toggles there; a second toggle would undo the first.
  if (!node || node->HitSign(p)) return;
  node->Expanded = !node->Expanded;
  InvalidateLayout();
}

void TreeView::DrawContent() {
  IRenderer* r = GetActiveRenderer();
  if (!r) return;
  const Point s = GetScreenPosition();
  // Row rectangles are local to the control, but the clip is given in screen coordinates, hence
  // the offset. It cuts off rows scrolled out of view, since every expanded row is drawn, and must
  // be popped again below.
  r->PushClip(GetInnerRect().Offset(s.x, s.y));
  for (TreeNode* n : RootNodes) n->Draw();
  r->PopClip();
}

}  // namespace MYUI
