#include "app/widgets/app_style.h"

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextEdit>

#include "app/theme/delmora_theme.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

namespace {

constexpr qreal kFieldRadius = 8;
constexpr int kTextInset = 9;
constexpr int kLinesInset = 6;

bool isToolTip(const QWidget* widget) {
  return widget && widget->inherits("QTipLabel");
}

// A framed one-line or multi-line text field of Qt's own (the dialogs' passphrase and
// justification fields); the design system's fields are frameless and paint their own box.
bool isFramedTextField(const QWidget* widget) {
  if (const auto* line = qobject_cast<const QLineEdit*>(widget)) return line->hasFrame();
  const auto* area = qobject_cast<const QAbstractScrollArea*>(widget);
  return area &&
         (qobject_cast<const QPlainTextEdit*>(area) || qobject_cast<const QTextEdit*>(area)) &&
         area->frameShape() != QFrame::NoFrame;
}

QRegion roundedRegion(const QRect& rect, qreal radius) {
  QPainterPath path;
  path.addRoundedRect(QRectF(rect), radius, radius);
  return QRegion(path.toFillPolygon().toPolygon());
}

void paintPanel(QPainter* painter, const QRect& rect, const QColor& fill, const QColor& border,
                qreal radius, qreal borderWidth = 1) {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(QPen(border, borderWidth));
  painter->setBrush(fill);
  const qreal inset = borderWidth / 2;
  painter->drawRoundedRect(QRectF(rect).adjusted(inset, inset, -inset, -inset), radius, radius);
  painter->restore();
}

}  // namespace

QColor AppStyle::scrollHandleColor(const QWidget* widget) {
  // The strong border colour reads at 3:1 on the dark surfaces but not on the light ones, where
  // the muted text colour does.
  const AppDelmoraColors p = DelmoraThemeContext::delmora(widget);
  return Theme::of(widget).brightness == delmora::Brightness::Dark ? p.borderStrong : p.textMuted;
}

namespace {

// The handle steps toward the text colour while the pointer is on it or drags it.
QColor handleColor(const QStyleOption& option, const QWidget* widget, bool active) {
  const QColor rest = AppStyle::scrollHandleColor(widget);
  return active ? delmora::lerpColor(rest, option.palette.color(QPalette::Text), 0.3) : rest;
}

}  // namespace

AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(u"Fusion"_s)) {}

void AppStyle::polish(QWidget* widget) {
  QProxyStyle::polish(widget);
  // Tool tips and menus are windows of their own and take no colours from their parent: they
  // get those of the theme where they open, and draw their rounded panel on a clear ground.
  if (isToolTip(widget) || qobject_cast<QMenu*>(widget)) {
    widget->setPalette(Theme::of(widget).palette());
  }
  if (isFramedTextField(widget)) {
    // The rounded frame paints the field's fill; a square viewport would cover its corners.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
      area->viewport()->setAutoFillBackground(false);
    // The text keeps about the app's fields' 12 px from the border (the frame gives the rest);
    // the lines of a multi-line field a little less, as its owner sizes it for its lines.
    if (auto* line = qobject_cast<QLineEdit*>(widget))
      line->setTextMargins(kTextInset, 0, kTextInset, 0);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
      plain->document()->setDocumentMargin(kLinesInset);
    widget->setAttribute(Qt::WA_Hover);
  }
}

void AppStyle::unpolish(QWidget* widget) {
  QProxyStyle::unpolish(widget);
}

namespace {

constexpr char kToolTipWakeUp[] = "tolvaraToolTipWakeUpMs";

}  // namespace

void setToolTipWakeUp(QWidget& widget, std::chrono::milliseconds delay) {
  widget.setProperty(kToolTipWakeUp, static_cast<int>(delay.count()));
}

int AppStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                        QStyleHintReturn* returnData) const {
  switch (hint) {
    case SH_LineEdit_PasswordCharacter:
      return 0x2022;
    case SH_ToolTip_Mask:
    case SH_Menu_Mask:
      if (auto* mask = qstyleoption_cast<QStyleHintReturnMask*>(returnData); mask && option) {
        mask->region = roundedRegion(option->rect, kPanelRadius);
        return 1;
      }
      return 0;
    case SH_ScrollBar_Transient:
      return 0;
    case SH_Menu_FlashTriggeredItem:
      return 0;
    case SH_ToolTip_WakeUpDelay:
      // Asked for the widget under the pointer, whose tooltip may be an enclosing one's.
      for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (const QVariant delay = w->property(kToolTipWakeUp); delay.isValid())
          return delay.toInt();
      return QProxyStyle::styleHint(hint, option, widget, returnData);
    default:
      return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                          const QWidget* widget) const {
  switch (metric) {
    case PM_ScrollBarExtent:
      return kScrollBarExtent;
    case PM_ScrollBarSliderMin:
      return 32;
    case PM_MenuPanelWidth:
      return 1;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
      return kMenuPadding;
    case PM_ToolTipLabelFrameWidth:
      return 6;
    case PM_SmallIconSize:
      if (qobject_cast<const QMenu*>(widget)) return kMenuIconSize;
      break;
    default:
      break;
  }
  return QProxyStyle::pixelMetric(metric, option, widget);
}

QSize AppStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                 const QWidget* widget) const {
  QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
  if (type == CT_MenuItem) {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (item && item->menuItemType != QStyleOptionMenuItem::Separator)
      result.setHeight(std::max(result.height(), kMenuItemHeight));
    result.rwidth() += 16;  // room after the label, as after the icon before it
  }
  return result;
}

QRect AppStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                               SubControl sub, const QWidget* widget) const {
  if (control == CC_ScrollBar) {
    // No arrow buttons: the groove is the whole bar.
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (bar) {
      const QRect whole = bar->rect;
      const bool horizontal = bar->orientation == Qt::Horizontal;
      const int length = horizontal ? whole.width() : whole.height();
      const int range = bar->maximum - bar->minimum;
      const int minimum = pixelMetric(PM_ScrollBarSliderMin, option, widget);
      int handle =
          range > 0 ? int(qint64(length) * bar->pageStep / (range + bar->pageStep)) : length;
      handle = std::clamp(handle, std::min(minimum, length), length);
      const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                                length - handle, bar->upsideDown);
      const QRect slider = horizontal
                               ? QRect(whole.left() + start, whole.top(), handle, whole.height())
                               : QRect(whole.left(), whole.top() + start, whole.width(), handle);
      switch (sub) {
        case SC_ScrollBarAddLine:
        case SC_ScrollBarSubLine:
          return {};
        case SC_ScrollBarGroove:
          return whole;
        case SC_ScrollBarSlider:
          return slider;
        case SC_ScrollBarSubPage:
          return horizontal ? QRect(whole.left(), whole.top(), start, whole.height())
                            : QRect(whole.left(), whole.top(), whole.width(), start);
        case SC_ScrollBarAddPage:
          return horizontal ? QRect(slider.right() + 1, whole.top(), whole.right() - slider.right(),
                                    whole.height())
                            : QRect(whole.left(), slider.bottom() + 1, whole.width(),
                                    whole.bottom() - slider.bottom());
        default:
          break;
      }
    }
  }
  return QProxyStyle::subControlRect(control, option, sub, widget);
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                             QPainter* painter, const QWidget* widget) const {
  switch (element) {
    case PE_PanelTipLabel:
      paintPanel(painter, option->rect, option->palette.color(QPalette::ToolTipBase),
                 option->palette.color(QPalette::Mid), kPanelRadius);
      return;
    case PE_PanelMenu:
    case PE_FrameMenu:
      if (element == PE_PanelMenu)
        paintPanel(painter, option->rect, option->palette.color(QPalette::Base),
                   option->palette.color(QPalette::Mid), kPanelRadius);
      return;
    case PE_PanelLineEdit:
      if (isFramedTextField(widget)) {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (frame && frame->lineWidth > 0) {
          drawPrimitive(PE_FrameLineEdit, option, painter, widget);
          return;
        }
      }
      break;
    case PE_FrameLineEdit:
    case PE_Frame:
      if (isFramedTextField(widget)) {
        // The app's radius-8 field: the fill, a border in the border colour, brand-coloured
        // while the field has the focus.
        const bool focused = option->state & State_HasFocus;
        const bool enabled = option->state & State_Enabled;
        const QPalette& colors = option->palette;
        const QColor fill =
            colors.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Base);
        const QColor border =
            focused ? colors.color(QPalette::Highlight) : colors.color(QPalette::Mid);
        paintPanel(painter, option->rect, fill, border, kFieldRadius, focused ? 2 : 1);
        return;
      }
      break;
    default:
      break;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void AppStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const {
  if (element == CE_MenuItem) {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (item && item->menuItemType != QStyleOptionMenuItem::Separator) {
      // The entry under the pointer and the current choice: rounded tints of the brand colour,
      // their text unchanged, instead of a highlight bar and a sunken box around the icon.
      const bool hovered = item->state & State_Selected && item->state & State_Enabled;
      const bool current = item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked;
      const qreal tint = (current ? 0.12 : 0) + (hovered ? 0.08 : 0);
      if (tint > 0) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(delmora::withOpacity(item->palette.color(QPalette::Highlight), tint));
        painter->drawRoundedRect(QRectF(item->rect).adjusted(0, 1, 0, -1), 6, 6);
        painter->restore();
      }
      QStyleOptionMenuItem plain = *item;
      plain.state &= ~State_Selected;
      if (!item->icon.isNull()) plain.checked = false;
      QProxyStyle::drawControl(element, &plain, painter, widget);
      return;
    }
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                  QPainter* painter, const QWidget* widget) const {
  if (control == CC_ScrollBar) {
    // A clear groove, so the bar sits on whatever is behind it (the side panel's image, a
    // card), and a thin rounded handle inset from the bar's edges.
    const QRect slider = subControlRect(control, option, SC_ScrollBarSlider, widget);
    const bool active = option->activeSubControls & SC_ScrollBarSlider &&
                        option->state & (State_MouseOver | State_Sunken);
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    const bool horizontal = bar && bar->orientation == Qt::Horizontal;
    const QRectF handle = horizontal ? QRectF(slider).adjusted(2, 2.5, -2, -2.5)
                                     : QRectF(slider).adjusted(2.5, 2, -2.5, -2);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(handleColor(*option, widget, active));
    const qreal radius = (horizontal ? handle.height() : handle.width()) / 2;
    painter->drawRoundedRect(handle, radius, radius);
    painter->restore();
    return;
  }
  QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QIcon AppStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                             const QWidget* widget) const {
  // The calendar's month arrows: the design system's chevrons in the colour of the month bar's
  // text, which stands on the brand colour.
  if (icon == SP_ArrowLeft || icon == SP_ArrowRight) {
    const QPalette colors = widget ? widget->palette() : option ? option->palette : QPalette();
    const QColor ink = colors.color(QPalette::HighlightedText);
    const QStringView name = icon == SP_ArrowLeft ? delmora::icon::chevronLeftRounded
                                                  : delmora::icon::chevronRightRounded;
    const qreal ratio = widget ? widget->devicePixelRatioF() : 1.0;
    return QIcon(delmora::Icons::pixmap(name, 20, ink, ratio));
  }
  return QProxyStyle::standardIcon(icon, option, widget);
}
