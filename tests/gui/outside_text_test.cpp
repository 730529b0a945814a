/*
 * Feeds strings that contain HTML to real screens and to a single widget, then checks that the
 * tags reach the user as plain characters. shownTexts gathers what a widget tree displays, and
 * showsAsTyped looks for the typed string in it. The screen test serves the markup through the
 * fake monitor backend and polls until the opened screen shows it. The widget test sets the text
 * directly, so it needs no polling.
 */
#include <QAbstractItemView>
#include <QLabel>
#include <QTextDocument>
#include <functional>

#include "app/widgets/clamped_text.h"
#include "app/widgets/elided_text.h"
#include "app/widgets/inline_states.h"
#include "gallery/src/icons/icon_names.h"
#include "tests/gui/column_window.h"
#include "tests/gui/shell_fixture.h"

// Text from outside (a reply, a file, the keyboard) is shown as typed: markup in it is drawn as
// its characters, never as bold or an image.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// The opening <b> is enough for Qt::mightBeRichText to say yes, so a label left on AutoText would
// interpret the string and lose the tags. It is pure ASCII, so the JSON reply and
// QString::fromLatin1 give the same characters.
constexpr char kMarkup[] = "<b>Falha</b> <img src=x>";

// What `root` shows, as the characters on screen: a label's rich text read as it is drawn, the
// painted texts as they stand.
QStringList shownTexts(const QWidget& root) {
  QStringList texts;
  // findChildren descends through the whole tree but leaves out root itself, so a bare label
  // passed as root would yield nothing.
  for (const QLabel* label : root.findChildren<QLabel*>()) {
    // AutoText is QLabel's default and picks the format from the content, so the same guess is
    // repeated here to learn how the label draws.
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (!rich) {
      texts << label->text();
      continue;
    }
    // Rendering drops tags and decodes entities: raw <b>Falha</b> reads back as Falha and fails
    // the match, while &lt;b&gt;Falha&lt;/b&gt; reads back with its tags and passes.
    QTextDocument document;
    document.setHtml(label->text());
    texts << document.toPlainText();
  }
  for (const ElidedText* text : root.findChildren<ElidedText*>()) texts << text->text();
  for (const ClampedText* text : root.findChildren<ClampedText*>()) texts << text->text();
  // Lists paint their cells' display text as it stands.
  for (const QAbstractItemView* view : root.findChildren<QAbstractItemView*>()) {
    const QAbstractItemModel* model = view->model();
    if (!model) continue;
    // Calling index and rowCount without a parent covers top-level rows only, and data without a
    // role asks for the display text.
    for (int row = 0; row < model->rowCount(); ++row)
      for (int column = 0; column < model->columnCount(); ++column)
        texts << model->data(model->index(row, column)).toString();
  }
  return texts;
}

bool showsAsTyped(const QWidget& root, const QString& typed) {
  const QStringList texts = shownTexts(root);
  // One matching text suffices, and contains lets a screen put its own words around the message.
  return std::any_of(texts.begin(), texts.end(),
                     [&typed](const QString& text) { return text.contains(typed); });
}

}  // namespace

TEST_F(ShellTest, AReplysMarkupIsShownAsTypedOnTheBuiltScreens) {
  const struct {
    const char* screen;
    MonitorView view;
    std::function<void(FakeMonitorBackend&)> reply;
  } cases[] = {
      {"products", MonitorView::Products,
       [](FakeMonitorBackend& monitor) {
         monitor.route(
             "GET", "/api/monitor/products",
             FakeHttpService::json(200, {{"page", 1},
                                         {"pageSize", 50},
                                         {"totalItems", 1},
                                         {"products", Json::array({{{"code", "1"},
                                                                    {"description", kMarkup},
                                                                    {"branchId", "1"},
                                                                    {"branch", kMarkup},
                                                                    {"activeInTrelmo", true}}})}}));
       }},
      {"pricing", MonitorView::Pricing,
       [](FakeMonitorBackend& monitor) {
         monitor.route("GET", "/api/monitor/pricing/price-returns",
                       FakeHttpService::json(200, Json::array({{{"id", 1},
                                                                {"branchId", "1"},
                                                                {"branchName", kMarkup},
                                                                {"productCode", "1"},
                                                                {"productDescription", kMarkup},
                                                                {"releasedPrice", 5.49},
                                                                {"status", "failed"},
                                                                {"message", kMarkup}}})));
       }},
      {"events", MonitorView::Events,
       [](FakeMonitorBackend& monitor) {
         monitor.route(
             "GET", "/api/monitor/communications",
             FakeHttpService::json(
                 200,
                 Json::array({{{"status", "FAILED"}, {"title", kMarkup}, {"detail", kMarkup}}})));
       }},
      {"dashboard", MonitorView::Dashboard,
       [](FakeMonitorBackend& monitor) {
         monitor.route("GET", "/api/monitor/diagnostics/brivex-lock",
                       FakeHttpService::json(200, {{"isActive", true},
                                                   {"lockedUntil", "2025-03-05T14:08:00-03:00"},
                                                   {"message", kMarkup}}));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    // Routed before the screen opens, so that its load finds the reply.
    c.reply(app.monitor);
    openValidatedOn(c.view, true);
    // The wait runs the event loop while the reply arrives and is drawn. EXPECT rather than ASSERT
    // lets the cleanup and the remaining screens run after a failure.
    EXPECT_TRUE(QTest::qWaitFor([&] { return showsAsTyped(*window, QString::fromLatin1(kMarkup)); },
                                10000));
    // Every case carries the same markup, so a window or route left over could satisfy the next
    // screen's check.
    window.reset();
    state.reset();
    app.monitor.clearRoutes();
  }
}

TEST(InlineState, ItsMessageIsShownAsTyped) {
  ColumnWindow window;
  auto* state = window.add(
      new InlineEmptyState(delmora::icon::inbox.toString(), QString::fromLatin1(kMarkup)));
  window.show();
  EXPECT_TRUE(showsAsTyped(*state, QString::fromLatin1(kMarkup)));
  // Replacing the message checks the setter as well as the constructor. The entity matters too:
  // read as rich text, this would show as "outra & mais".
  state->setMessage(u"<i>outra</i> &amp; mais"_s);
  EXPECT_TRUE(showsAsTyped(*state, u"<i>outra</i> &amp; mais"_s));
}
