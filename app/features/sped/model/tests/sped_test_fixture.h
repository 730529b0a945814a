#pragma once

#include <gtest/gtest.h>
#include <QCoroTask>
#include <QTest>
#include <memory>

#include "app/features/sped/model/sped_model.h"
#include "app/helpers/json_read.h"
#include "app/state/branches/branch_directory.h"
#include "app/state/settings/settings_form.h"
#include "tests/support/app/test_app.h"

// The SPED screen's model over the fake SPED service, as the routing builds it: a live branch
// directory with two monitored branches and one that is not.
class SpedTest : public testing::Test {
 protected:
  using Json = nlohmann::ordered_json;
  using Request = FakeHttpService::Request;
  using Reply = FakeHttpService::Reply;

  static constexpr char kRoots[] = "/api/sped/company-roots";
  static constexpr char kIcmsBlocks[] = "/api/sped/modules/icms-ipi/blocks";
  static constexpr char kIcmsLatest[] = "/api/sped/modules/icms-ipi/consolidations/latest";
  static constexpr char kIcmsDaily[] = "/api/sped/modules/icms-ipi/consolidations/daily";
  static constexpr char kIcmsTxt[] = "/api/sped/modules/icms-ipi/export/txt";
  static constexpr char kOtherLatest[] = "/api/sped/modules/contribuicoes/consolidations/latest";
  static constexpr char kOtherTxt[] = "/api/sped/modules/contribuicoes/export/txt";
  static constexpr char kHealth[] = "/health";

  SpedTest() {
    QList<BranchConfig> list;
    for (const auto& [id, enabled] : {std::pair{"1", true}, {"2", false}, {"3", true}}) {
      BranchConfig branch;
      branch.id = QString::fromLatin1(id);
      branch.enabled = enabled;
      list.append(branch);
    }
    branches.replace(list);
  }

  // The model built, nothing loaded yet.
  SpedModel& make(SpedModuleKind kind = SpedModuleKind::IcmsIpi) {
    model = std::make_unique<SpedModel>(app.context, kind, branches);
    return *model;
  }

  // The screen entered: its model built and started, its first load not waited for.
  SpedModel& enter(SpedModuleKind kind = SpedModuleKind::IcmsIpi) {
    make(kind).start();
    return *model;
  }

  SpedModel& open(SpedModuleKind kind = SpedModuleKind::IcmsIpi) {
    enter(kind);
    settle();
    return *model;
  }

  void settle() {
    EXPECT_TRUE(QTest::qWaitFor([this] { return !model->loading(); }, 10000));
  }

  QList<QByteArray> targets(const QByteArray& method, const char* path) const {
    QList<QByteArray> list;
    for (const Request& request : app.sped.requests(method, path)) list << request.target;
    return list;
  }

  // Waits until `count` requests of `method` and `path` have come.
  bool arrived(const QByteArray& method, const char* path, qsizetype count) const {
    return QTest::qWaitFor([&] { return app.sped.requests(method, path).size() >= count; }, 10000);
  }

  // Every request in arrival order, as "METHOD target".
  QList<QByteArray> log() const {
    QList<QByteArray> lines;
    for (const Request& request : app.sped.requests())
      lines << request.method + ' ' + request.target;
    return lines;
  }

  QStringList blockCodes() const {
    QStringList codes;
    for (const SpedBlock& block : model->blocks()) codes << block.code;
    return codes;
  }

  TestApp app;
  SettingsForm form;
  BranchDirectory branches{app.context, form};
  std::unique_ptr<SpedModel> model;
};
