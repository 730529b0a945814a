/*
 * Opens three modal dialogs over a shown window, two of them fed by a fake HTTP service, and reads
 * the outcome back from their widgets and models. Where data is loaded, the test routes the reply
 * first and then opens the dialog, whose task stays unfinished until the card closes. The fixture
 * finds the card through the window's modal host and casts it to the dialog expected. Checks on
 * loaded content wait for the model or the widgets to reach their new state. At the end the card
 * is closed and the task awaited, so that nothing is left running over the fixture's window.
 */
#include <gtest/gtest.h>
#include <QAccessible>
#include <QScrollArea>
#include <QTest>

#include "app/features/fiscal_entry/model/product_link_dialog_model.h"
#include "app/features/fiscal_entry/model/supplier_fraction_dialog_model.h"
#include "app/features/fiscal_entry/view/fiscal_entry_help_dialog.h"
#include "app/features/fiscal_entry/view/product_link_dialog.h"
#include "app/features/fiscal_entry/view/supplier_fraction_dialog.h"
#include "app/state/tests/state_fixture.h"
#include "app/theme/delmora_theme.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/inline_states.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/inputs/delmora_inputs.h"
#include "gallery/src/theme/theme_scope.h"
#include "tests/gui/column_window.h"
#include "tests/gui/field_names.h"

// The invoice dialogs and the help as they show over a window: their states, widths and height
// caps at two window sizes, and what their controls allow.

using namespace Qt::StringLiterals;
using Reply = FakeHttpService::Reply;

namespace {

// The 7 is the id that invoice() sets, since the dialog asks for the fractions of the document it
// was opened with. Change one and the other must follow, or the routes no longer match the
// request.
constexpr char kFractions[] = "/api/monitor/fiscal-entry/documents/7/supplier-fractions";
constexpr char kProducts[] = "/api/monitor/fiscal-entry/products";

FiscalEntryDocument invoice() {
  FiscalEntryDocument document;
  document.id = 7;
  document.branchId = u"1"_s;
  document.number = u"4512"_s;
  return document;
}

// Owns the window the dialogs open over. SetUp waits until it is exposed because Qt reports a
// child as visible only while its ancestors are shown, and many checks rest on isVisible().
class FiscalEntryDialogsViewTest : public StateTest {
 protected:
  void SetUp() override {
    window.resize(1600, 900);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  // Gives null both when no card is up and when the card is of another type, as qobject_cast does
  // not throw, so the tests assert on the result before using it. The const_cast is needed because
  // this method is const while the host is looked up by a non-const window pointer.
  template <class Dialog>
  Dialog* current() const {
    return qobject_cast<Dialog*>(
        delmora::ModalHost::of(const_cast<ThemedWindow*>(&window)).current());
  }

  // Resizes the window and waits until the card took its place again.
  void resizeWindow(QSize size, const std::function<bool()>& placed) {
    // The new layout arrives through the event loop, so the condition is polled for up to 5 s. A
    // timeout is a non-fatal failure: the test goes on with whatever size the card has.
    window.resize(size);
    EXPECT_TRUE(QTest::qWaitFor(placed, 5000));
  }

  ThemedWindow window;
};

}  // namespace

TEST_F(FiscalEntryDialogsViewTest, TheFractionDialogShowsTheBarThenTheFormAt680) {
  // The reply is held so that the loading state lasts until releaseHolds(); otherwise the form
  // could already have replaced the bar when the two are checked.
  app.monitor.route("GET", kFractions,
                    Reply::held(Reply::json(200, R"([{"supplierCode": "CX-1", "description": "Agua",
                        "productCode": 44, "productDescription": "AGUA 500ML", "fraction": 12}])")));
  auto closed = showSupplierFractionDialog(&window, app.context, invoice());
  auto* dialog = current<SupplierFractionDialog>();
  ASSERT_NE(dialog, nullptr);
  // The request has to arrive before the release, or there would be no held reply to let go.
  ASSERT_TRUE(app.monitor.waitForRequest("GET", kFractions));
  EXPECT_TRUE(dialog->progress().isVisible());
  EXPECT_FALSE(dialog->form().isVisible());
  app.monitor.releaseHolds();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->model().loading(); }, 10000));
  // The model's flag can turn before the widgets have followed it, so pending events run before
  // the view is read.
  QCoreApplication::processEvents();
  EXPECT_FALSE(dialog->progress().isVisible());
  EXPECT_TRUE(dialog->form().isVisible());
  EXPECT_EQ(dialog->productLine(), u"Produto Trelmo: 44 - AGUA 500ML");
  EXPECT_EQ(dialog->fractionField().input()->text(), u"12");
  EXPECT_TRUE(dialog->saveButton().isEnabled());
  EXPECT_EQ(dialog->width(), 680);
  // A 700 px window has no room for the full 680, and the card goes to 620, which is 80 less than
  // the window. Widening the window must bring the 680 back.
  resizeWindow({700, 640}, [&] { return dialog->width() == 620; });
  resizeWindow({1600, 900}, [&] { return dialog->width() == 680; });

  // A refused save stays in the dialog with the typed fraction.
  app.monitor.route("POST", kFractions, Reply::json(409, R"({"message": "Item bloqueado."})"));
  dialog->model().fractionText().setText(u"2,5"_s);
  QTest::mouseClick(&dialog->saveButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->errorText().isEmpty(); }, 10000));
  // The text is a fixed sentence, a blank line and then the message field of the 409 reply after
  // "Motivo: ".
  EXPECT_EQ(dialog->errorText(),
            u"Nao foi possivel concluir a operacao.\n\nMotivo: Item bloqueado.");
  EXPECT_EQ(dialog->fractionField().input()->text(), u"2,5");
  QTest::mouseClick(&dialog->cancelButton(), Qt::LeftButton);
  // Cancelling ends the task without a value. waitFor runs the event loop until the task has
  // finished, which a plain read of the task would not do.
  EXPECT_EQ(QCoro::waitFor(std::move(closed)), std::nullopt);
}

TEST_F(FiscalEntryDialogsViewTest, TheFractionDialogWithoutItemsOffersNoSave) {
  app.monitor.route("GET", kFractions, Reply::json(200, "[]"));
  auto closed = showSupplierFractionDialog(&window, app.context, invoice());
  auto* dialog = current<SupplierFractionDialog>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->model().loading(); }, 10000));
  QCoreApplication::processEvents();
  // An empty array is a successful answer, so it leads to this explanation in place of the item
  // field and not to an error text.
  EXPECT_EQ(dialog->emptyText(),
            u"Nenhum vinculo ativo em import_produto foi encontrado para os itens desta nota.");
  EXPECT_FALSE(dialog->itemField().isVisible());
  EXPECT_FALSE(dialog->saveButton().isEnabled());
  dialog->dismiss();
  EXPECT_EQ(QCoro::waitFor(std::move(closed)), std::nullopt);
}

TEST_F(FiscalEntryDialogsViewTest, TheLinkDialogListsProductsAndKeepsTo72PercentOfTheWindow) {
  // The prices are a fraction and a whole number, 1.5 and 2, and the row must write both with two
  // decimals: "Compra 1.50 | Venda 2.00".
  nlohmann::ordered_json many = nlohmann::ordered_json::array();
  for (int i = 0; i < 20; ++i)
    many.push_back({{"productId", 100 + i},
                    {"productCode", 7000 + i},
                    {"description", "PRODUTO " + std::to_string(i)},
                    {"costPrice", 1.5},
                    {"salePrice", 2}});
  app.monitor.route("GET", kProducts, Reply::json(200, many.dump()));
  auto closed = showProductLinkDialog(&window, app.context, invoice());
  auto* dialog = current<ProductLinkDialog>();
  ASSERT_NE(dialog, nullptr);
  // Checked straight after opening, with no wait in between, so the reply needs no hold here.
  EXPECT_TRUE(dialog->progress().isVisible());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->model().loading(); }, 10000));
  QCoreApplication::processEvents();
  EXPECT_EQ(dialog->width(), 760);
  // The cap follows the window: 900 * 0.72 gives 648 here, and after the resize below 720 * 0.72 =
  // 518.4 is cut to 518.
  EXPECT_LE(dialog->height(), int(900 * 0.72));
  EXPECT_EQ(dialog->issueText(), u"Produto 7891000100103 nao localizado no Trelmo.");
  ASSERT_EQ(dialog->rows().size(), 20);
  EXPECT_EQ(dialog->rows()[0]->subtitle(), u"Compra 1.50 | Venda 2.00");
  EXPECT_FALSE(dialog->linkButton().isEnabled());
  // The rows exclude one another like radio buttons, and linking is possible only from the first
  // choice on.
  dialog->rows()[3]->click();
  QCoreApplication::processEvents();
  EXPECT_TRUE(dialog->rows()[3]->isChecked());
  EXPECT_FALSE(dialog->rows()[0]->isChecked());
  EXPECT_TRUE(dialog->linkButton().isEnabled());
  // A reader's press and toggle pick a product as a click does; again on the chosen one, it
  // stays chosen.
  for (const QString& action :
       {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::toggleAction()}) {
    SCOPED_TRACE(action.toStdString());
    // The first pass moves the choice from row 3 to row 5. The second acts on row 5 while it is
    // chosen, where an ordinary toggle would clear it.
    for (const int row : {5, 5}) {
      QAccessibleInterface* product = QAccessible::queryAccessibleInterface(dialog->rows()[row]);
      ASSERT_TRUE(product && product->actionInterface());
      EXPECT_EQ(product->role(), QAccessible::RadioButton);
      ASSERT_TRUE(product->actionInterface()->actionNames().contains(action));
      product->actionInterface()->doAction(action);
      QCoreApplication::processEvents();
      ASSERT_TRUE(dialog->model().selectedProduct());
      // The choice is checked twice, in the model that the link will use and in the state a screen
      // reader is told, since one could change without the other.
      EXPECT_TRUE(dialog->model().selectedProduct()->sameProduct(dialog->rows()[row]->product()));
      EXPECT_TRUE(product->state().checked);
      EXPECT_FALSE(dialog->rows()[3]->isChecked());
    }
    // Puts the choice back on row 3, so that the next action also starts with row 5 unchosen.
    dialog->rows()[3]->click();
    QCoreApplication::processEvents();
  }
  resizeWindow({1280, 720}, [&] { return dialog->height() <= int(720 * 0.72); });
  EXPECT_EQ(dialog->width(), 760);

  // A search under way: its bar, "Buscando", and nothing to press twice.
  app.monitor.route("GET", kProducts, Reply::held(Reply::json(200, "[]")));
  // The opening load went to the same path and is already in the log, so only a count above this
  // one proves that the new search was sent.
  const qsizetype searches = app.monitor.requests("GET", kProducts).size();
  QTest::mouseClick(&dialog->searchButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->searchingShown(); }, 5000));
  EXPECT_EQ(dialog->searchButton().label(), u"Buscando");
  EXPECT_FALSE(dialog->searchButton().isEnabled());
  EXPECT_FALSE(dialog->linkButton().isEnabled());  // the chosen product was cleared
  // Released only once it is held.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return app.monitor.requests("GET", kProducts).size() > searches; }, 10000));
  app.monitor.releaseHolds();
  // A search has its own flag, separate from the loading() that covered the opening load.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->model().searching(); }, 10000));
  QCoreApplication::processEvents();
  EXPECT_EQ(dialog->resultsText(), u"Nenhum produto encontrado para esta busca.");
  dialog->dismiss();
  EXPECT_EQ(QCoro::waitFor(std::move(closed)), std::nullopt);
}

TEST_F(FiscalEntryDialogsViewTest, TheDialogsFieldsAreNamedByTheLabelsShownAboveThem) {
  app.monitor.route("GET", kFractions,
                    Reply::json(200, R"([{"supplierCode": "CX-1", "description": "Agua",
                        "productCode": 44, "productDescription": "AGUA 500ML", "fraction": 12}])"));
  app.monitor.route("GET", kProducts, Reply::json(200, "[]"));
  const struct {
    const char* dialog;
    // Both functions give a task of the same type, which lets one loop open either dialog.
    std::function<QCoro::Task<std::optional<QString>>()> open;
    QStringList labels;
  } cases[] = {
      {"fraction",
       [&] { return showSupplierFractionDialog(&window, app.context, invoice()); },
       {u"Produto do fornecedor"_s, u"Fracao / qtde por caixa"_s, u"Tipo"_s}},
      {"link",
       [&] { return showProductLinkDialog(&window, app.context, invoice()); },
       {u"Buscar produto existente no Trelmo"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dialog);
    auto closed = c.open();
    // Kept as the base card type because the loop needs nothing that belongs to one dialog.
    delmora::ModalCard* card = delmora::ModalHost::of(&window).current();
    ASSERT_NE(card, nullptr);
    // The form stands once the dialog's first request has answered.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          const QStringList shown = labelsOf(shownLabelsAndReadNames(*card));
          return std::all_of(c.labels.begin(), c.labels.end(),
                             [&](const QString& label) { return shown.contains(label); });
        },
        10000));
    EXPECT_EQ(misnamed(shownLabelsAndReadNames(*card)), QStringList());
    // The card has to be gone before the next round, which takes whatever card the host has up as
    // its own.
    card->dismiss();
    EXPECT_EQ(QCoro::waitFor(std::move(closed)), std::nullopt);
  }
}

// A new search's rows take the place of the last one's, and so do the lines between them.
TEST_F(FiscalEntryDialogsViewTest, ASearchReplacesTheRowsAndTheLinesBetweenThem) {
  const auto products = [](int count) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (int i = 0; i < count; ++i)
      list.push_back({{"productId", 100 + i},
                      {"productCode", 7000 + i},
                      {"description", "PRODUTO " + std::to_string(i)}});
    return Reply::json(200, list.dump());
  };
  app.monitor.route("GET", kProducts, products(5));
  auto closed = showProductLinkDialog(&window, app.context, invoice());
  auto* dialog = current<ProductLinkDialog>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->rows().size() == 5; }, 10000));
  // The rows and the lines between them are direct children of this one widget. It is taken once,
  // so the count after the search relies on the list keeping its container.
  QWidget* list = dialog->rows().first()->parentWidget();
  const auto shown = [list] {
    return list->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size();
  };
  // A line stands between neighbours only, so n rows have n - 1 lines: 5 + 4 = 9 here and 2 + 1 =
  // 3 after the search. Lines left from the first list would push the count above 3.
  EXPECT_EQ(shown(), 5 + 4);

  app.monitor.route("GET", kProducts, products(2));
  QTest::mouseClick(&dialog->searchButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->rows().size() == 2; }, 10000));
  // Polled separately because rows() can already give the new list while old child widgets still
  // wait to be deleted.
  EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == 2 + 1; }, 5000)) << shown();
  dialog->dismiss();
  EXPECT_EQ(QCoro::waitFor(std::move(closed)), std::nullopt);
}

TEST_F(FiscalEntryDialogsViewTest, TheHelpHoldsItsSevenTopicsAndThePath) {
  auto closed = showFiscalEntryHelp(&window);
  auto* dialog = current<FiscalEntryHelpDialog>();
  ASSERT_NE(dialog, nullptr);
  QStringList titles;
  for (const FiscalEntryHelpSection* section : dialog->sections()) titles << section->title();
  EXPECT_EQ(titles, (QStringList{u"Para que serve esta tela"_s, u"Como trazer notas"_s,
                                 u"O que significa Vincular CFOP"_s, u"Tratamento do ICMS/CST"_s,
                                 u"O que significa Vincular produto"_s, u"Quando usar Liberar"_s,
                                 u"Como ler os status"_s}));
  // Indexes start at 0: this is the second line of the second topic, "Como trazer notas".
  EXPECT_EQ(dialog->sections()[1]->lines().at(1),
            u"Adicionar XML: envia um XML do computador para a Brivex processar.");
  EXPECT_TRUE(dialog->closingText().startsWith(u"Caminho recomendado: "));
  EXPECT_EQ(dialog->body().width(), FiscalEntryHelpDialog::kContentWidth);
  EXPECT_LE(dialog->body().height(), FiscalEntryHelpDialog::kContentMaxHeight);
  // In a 600 px window the card may take 552, which leaves 48 for the space above and below it.
  resizeWindow({1280, 600}, [&] { return dialog->height() <= 552; });
  auto* close = dialog->findChild<delmora::DButton*>(u"fiscalEntryHelpClose"_s);
  ASSERT_NE(close, nullptr);
  QTest::mouseClick(close, Qt::LeftButton);
  // This task carries no result, so the proof that the button closed the help is the empty host
  // below.
  QCoro::waitFor(std::move(closed));
  EXPECT_EQ(delmora::ModalHost::of(&window).current(), nullptr);
}
