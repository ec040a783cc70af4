// A tree of text rows in a scrollable. The nodes are light counted records,
// not controls: the tree view lays them out, draws them and hit-tests them
// itself, and scrolling places the rows again instead of moving children.
// A row shows a prefix text on the left and a suffix on the right, each in
// one of the view's styles, indented by its depth; a node with children
// shows a plus or minus sign that expands or collapses it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object.h"
#include "ui/font.h"
#include "ui/scroll.h"

namespace MYUI {

class TreeView;

class TreeNode : public ZRGL::ObjectRef {
 public:
  explicit TreeNode(TreeView* owner);
  ~TreeNode() override;  // releases the children

  TreeView* Owner;
  TreeNode* ParentNode = nullptr;
  std::vector<TreeNode*> ChildNodes;  // owned
  std::string PrevTextKey;
  std::wstring PrevText;
  int32_t PrevTextDetail = 0;
  std::string SuffTextKey;
  std::wstring SuffText;
  int32_t SuffTextDetail = 0;
  bool Flag = false;  // kept, not used
  bool Expanded = false;
  Rect RowRect;       // in the tree view's coordinates

  // Reads the texts and the styles, then the child nodes of its "Nodes".
  void Load(const TiXmlElement* element);
  // Appends a new collapsed child node.
  TreeNode* AddChildNode();
  int32_t Depth() const;
  // Indentation of the row's texts: Indent x (depth + 1).
  int32_t DepthOffset() const;

  // Height and width of the row and, when expanded, its shown subtree.
  int32_t GetHeight() const;
  int32_t GetWidth() const;
  void SetLeft(int32_t x);
  // Returns the top of the row after this one's shown subtree.
  int32_t SetTop(int32_t y);
  void SetWidth(int32_t w);
  void SetHeight(int32_t h);
  // This row or a row of the shown subtree at `p`, else null.
  TreeNode* HitTest(const Point& p);
  bool HitSign(const Point& p) const;
  void Draw();

 private:
  Rect SignPlace(const Size* image) const;
};

class TreeView : public Scrollable {
  ZRGL_DECLARE_CLASS();

 public:
  ~TreeView() override;

  ImageRef HLImageA;
  bool HLImageShow = true;  // read and copied; the highlight is drawn regardless
  int32_t LineHeight = 0;
  int32_t Indent = 0;
  ImageRef PSignImage;
  Size PSignSize;
  ImageRef MSignImage;
  Size MSignSize;
  ImageRef SmallImage;
  Size SmallImageSize;
  std::vector<FontStyle> TextDetails;
  TreeNode* SelectedNode = nullptr;
  std::vector<TreeNode*> RootNodes;  // owned

  void ReadAttributes(const TiXmlElement* element) override;
  void CopyAttributes(const Control* other) override;
  // Also removes every node.
  void Refresh() override;
  void ArrangeChildren() override;
  void NotifyCreated(UIEventArgs* args) override;
  void Click(UIEventArgs* args) override;
  void FocusPoint(UIEventArgs* args) override;
  void Layout() override;
  void DrawContent() override;
  void OnScrollY(UIEventArgs* args) override;
  void OnScrollX(UIEventArgs* args) override;

  TreeNode* FindNodeAt(const Point& p);
  // Frees a root node with its subtree; the selection goes with it when it
  // lay there. Nothing for a node that is not a root.
  void RemoveNode(TreeNode* node);
  // Appends a new collapsed root node (screens fill its texts).
  TreeNode* AddRootNode();
  // The style at `index`, or the default style for an index outside the
  // list.
  const FontStyle& StyleAt(int32_t index) const;

 private:
  void PlaceRows();
};

}  // namespace MYUI
