#pragma once

#include "app/api/durations.h"
#include "app/api/service_urls.h"

class Clipboard;
class Clock;
class FilePicker;
class FolderPicker;
class HttpClient;
class Preferences;
class ProcessLauncher;
class UiPort;
class UpdateInstaller;
class UrlLauncher;

// Everything a flow reaches outside itself, handed in by reference: the product wires the real
// services, tests wire fakes. Nothing here is owned.
struct AppContext {
  ServiceUrls urls;
  const Durations& durations;
  const Clock& clock;
  HttpClient& http;
  Preferences& preferences;
  UiPort& ui;
  FilePicker& filePicker;
  FolderPicker& folderPicker;
  UrlLauncher& urlLauncher;
  Clipboard& clipboard;
  ProcessLauncher& processLauncher;
  UpdateInstaller& updateInstaller;
};
