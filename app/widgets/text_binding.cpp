/*
 * Ties a text field to a model in both directions, comparing texts before writing so that a change
 * doesn't echo back and forth.
 */
#include "app/widgets/text_binding.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <memory>

#include "app/helpers/text_model.h"

void bindTextModel(QLineEdit* field, TextModel* model) {
  if (field->text() != model->text()) field->setText(model->text());
  QObject::connect(model, &TextModel::changed, field, [field, model] {
    if (field->text() != model->text()) field->setText(model->text());
  });
  // textEdited is emitted for the user's edits but not for setText(), so this direction needs no
  // guard.
  QObject::connect(field, &QLineEdit::textEdited, model, [field, model](const QString& text) {
    model->edit(text, field->cursorPosition());
  });
}

void bindTextModel(QPlainTextEdit* field, TextModel* model) {
  // This field's textChanged also fires on program writes, so a flag shared by both lambdas marks
  // those.
  auto writing = std::make_shared<bool>(false);
  const auto write = [field, model, writing] {
    if (field->toPlainText() == model->text()) return;
    *writing = true;
    field->setPlainText(model->text());
    // setPlainText() leaves the cursor at the start.
    field->moveCursor(QTextCursor::End);
    *writing = false;
  };
  write();
  QObject::connect(model, &TextModel::changed, field, write);
  QObject::connect(field, &QPlainTextEdit::textChanged, model, [field, model, writing] {
    if (*writing || field->toPlainText() == model->text()) return;
    model->edit(field->toPlainText(), field->textCursor().position());
  });
}
