# Headers most files of a layer include, parsed once per layer instead of once per file. A target
# either precompiles a set of its own or reuses another target's when their compile flags and
# defines agree; g++ refuses a header built with other flags, which -Winvalid-pch reports.
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them, which shows a missing include.
set(FISCAL_PCH_STD
  <algorithm> <array> <chrono> <cstdint> <functional> <map> <memory> <optional> <string>
  <string_view> <utility> <variant> <vector>)

# The engine: the Asio and Beast its server and peers are made of, and its JSON.
set(FISCAL_PCH_ENGINE ${FISCAL_PCH_STD}
  <atomic> <nlohmann/json.hpp>
  <boost/asio/awaitable.hpp> <boost/asio/co_spawn.hpp> <boost/asio/io_context.hpp>
  <boost/asio/ip/tcp.hpp> <boost/asio/steady_timer.hpp> <boost/asio/use_awaitable.hpp>
  <boost/asio/write.hpp> <boost/beast/core.hpp> <boost/beast/http.hpp>)
set(FISCAL_PCH_ENGINE_TESTS ${FISCAL_PCH_ENGINE} <future> <thread> <gtest/gtest.h>)

# The app's core: Qt Core and Network, QCoro and nlohmann; nothing of the GUI.
set(TOLVARA_PCH_CORE ${FISCAL_PCH_STD}
  <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList>
  <QLocale> <QNetworkAccessManager> <QNetworkReply> <QNetworkRequest> <QObject> <QPointer>
  <QRegularExpression> <QSet> <QString> <QStringList> <QStringView> <QTimeZone> <QTimer> <QUrl>
  <QCoro/QCoroTask> <nlohmann/json.hpp>)

# The design system's widgets, without the network the app's core brings.
set(TOLVARA_PCH_WIDGETS ${FISCAL_PCH_STD}
  <QByteArray> <QDateTime> <QHash> <QList> <QObject> <QPointer> <QSet> <QString> <QStringList>
  <QStringView> <QTimer> <QCoro/QCoroTask>
  <QAbstractButton> <QApplication> <QBoxLayout> <QCheckBox> <QColor> <QEvent> <QFont>
  <QHBoxLayout> <QImage> <QKeyEvent> <QLabel> <QLineEdit> <QMenu> <QMouseEvent> <QPainter>
  <QPainterPath> <QPlainTextEdit> <QScrollArea> <QScrollBar> <QSize> <QVBoxLayout>
  <QVariantAnimation> <QWidget>)

set(TOLVARA_PCH_GUI ${TOLVARA_PCH_CORE} ${TOLVARA_PCH_WIDGETS})
set(TOLVARA_PCH_GALLERY_TESTS ${TOLVARA_PCH_WIDGETS} <gtest/gtest.h> <QSignalSpy> <QTest>)
set(TOLVARA_PCH_TESTS ${TOLVARA_PCH_GUI} <gtest/gtest.h> <QSignalSpy> <QTemporaryDir> <QTest>)

# fiscal_precompile(<owner> <set> [<target>...]): the owner precompiles the headers of the named
# set and the other targets reuse them. Targets this configuration leaves out are skipped.
function(fiscal_precompile owner set)
  if(NOT TARGET ${owner})
    return()
  endif()
  set(headers ${${set}})
  list(REMOVE_DUPLICATES headers)
  target_precompile_headers(${owner} PRIVATE ${headers})
  foreach(target ${ARGN})
    if(TARGET ${target})
      target_precompile_headers(${target} REUSE_FROM ${owner})
    endif()
  endforeach()
endfunction()

# Called once every target exists. A reusing target may define more macros than the owner but
# none differently: the app's test and picture programs share one, as no folder of theirs
# reaches their flags.
function(fiscal_precompile_headers)
  fiscal_precompile(engine-frame FISCAL_PCH_ENGINE
    engine-backend engine-server engine-sefaz engine-auto-nfe engine-status engine-consulta-dfe
    engine-danfe-pdf engine-manifestacao engine-wiring tolvara_fiscal_documents_engine
    engine-test-support)
  fiscal_precompile(engine-unit-tests FISCAL_PCH_ENGINE_TESTS
    engine-integration-tests engine-manifestacao-tests engine-soak-tests)
  fiscal_precompile(tolvara_core TOLVARA_PCH_CORE tolvara_platform)
  fiscal_precompile(delmora_gallery TOLVARA_PCH_WIDGETS)
  fiscal_precompile(tolvara_gui TOLVARA_PCH_GUI
    tolvara tolvara_app_bench tolvara-products-table-bench tolvara-pricing-grid-bench)
  fiscal_precompile(delmora_gallery_tests TOLVARA_PCH_GALLERY_TESTS)
  fiscal_precompile(tolvara_test_support TOLVARA_PCH_TESTS
    tolvara_test_support_tests tolvara_core_tests tolvara_sped_tests tolvara_gui_tests
    tolvara_testhost_lib tolvara_testhost tolvara_testhost_tests tolvara_shots tolvara_shell_shots)
endfunction()
