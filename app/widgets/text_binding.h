#pragma once

class QLineEdit;
class QPlainTextEdit;
class TextModel;

// Keeps a field and its text model in step: the program's writes reach the field only when the
// texts differ (so an edit in progress and its cursor survive), and the operator's edits reach
// the text model with their cursor. The binding lives as long as the field.
void bindTextModel(QLineEdit* field, TextModel* model);
void bindTextModel(QPlainTextEdit* field, TextModel* model);
