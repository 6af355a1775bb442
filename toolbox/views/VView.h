// VView: the frame that holds child frames. It owns them: destroying a view destroys every child
// still in its list. Children are drawn first to last, so the last one is on top; hit tests,
// clicks, drops and the wheel try them from last to first.
#pragma once

#include "toolbox/values/VChainListOf.h"
#include "toolbox/views/VFrame.h"

class VView : public VFrame {
 public:
  explicit VView(VFrame* parent = nullptr, const VShape* shape = nullptr);
  ~VView() override;

  void UpdateGlobalPosition(bool parentScrolled) override;
  bool IsView() const override { return true; }
  VFrame* HitTest(const VPoint& point) override;
  VFrame* FindDropTarget(VDragger* drag, const VPoint& point) override;
  VFrame* FindClickTarget(const VPoint& point, bool needClickable) override;
  void PrepareToClose() override;
  void ActivateAll(bool active) override;
  void Paint(VPainter& painter) override;
  void IdleAll(bool mouseDown) override;
  bool HandleClick(VClic& clic) override;
  void RouteWheel(VClic& clic) override;
  VFrame* Clone(VFrame* newParent, int32_t value) override;
  void CopyGeometry(VFrame* parent, const VFrame& source, int32_t value) override;
  void SetHidden(bool hidden) override;
  void SetShown(bool shown) override;

  // After those of VFrame.
  virtual void AddChild(VFrame* child);     // at the end, once
  virtual void RemoveChild(VFrame* child);  // without destroying it

  // Takes out of the region the rectangles of the visible children after the child, in window
  // coordinates; stops once nothing is left.
  void SubtractLaterSiblings(const VFrame* child, VRegion& region) const;

  // The commands of the frame's chain by number: nothing, 0 or an empty text when no command has it.
  void SetCommandEnabled(int32_t number, bool enabled, int16_t mode);
  bool IsCommandEnabled(int32_t number);
  void SetCommandName(int32_t number, const VString& name, int16_t mode);
  void GetCommandName(VString& name, int32_t number);
  const VString* GetCommandNameString(int32_t number);
  void SetCommandLong(int32_t number, int32_t value, int16_t mode);
  int32_t GetCommandLong(int32_t number);
  void SetCommandText(int32_t number, const VString& text, int16_t mode);
  void GetCommandValueText(VString& text, int32_t number);

  int32_t CountChildren() const { return fChildren.GetCount(); }
  VFrame* GetChild(int32_t n) const;  // from 1; null outside
  VChainListOf<VObject*>& GetChildList() { return fChildren; }

 protected:
  using Node = VChainListOf<VObject*>::Node;
  static VFrame* FrameOf(const Node* node) { return static_cast<VFrame*>(node->item); }
  Node* FirstChildNode() const { return fChildren.GetFirstNode(); }
  Node* LastChildNode() const { return fChildren.GetLastNode(); }
  // The wheel to the visible child under the click, last first, in its coordinates; false when none
  // is under it.
  bool RouteWheelToChild(VClic& clic);
  // The child's own coordinates for a point given in this view's.
  static VPoint PointInChild(const VFrame& child, const VPoint& point);

 private:
  VChainListPtrOf<VObject*> fChildren;
};
