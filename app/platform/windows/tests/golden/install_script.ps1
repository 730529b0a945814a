$ErrorActionPreference = 'Stop'
$ProgressPreference = 'SilentlyContinue'
$zipPath = 'C:\Users\Ana O''Brien\AppData\Local\Temp\TolvaraUpdate\1.0.2+5\TolvaraApp-1.0.2+5.zip'
$appRoot = 'C:\Program Files\Tolvara'
$stage = Join-Path ([IO.Path]::GetDirectoryName($zipPath)) 'stage'
$backupRoot = Join-Path ([Environment]::GetFolderPath('CommonApplicationData')) 'Tolvara\Updates\backups'
$backup = Join-Path $backupRoot ('app-' + (Get-Date -Format 'yyyyMMddHHmmss'))
Wait-Process -Id 4242 -Timeout 120 -ErrorAction SilentlyContinue
Remove-Item -LiteralPath $stage -Recurse -Force -ErrorAction SilentlyContinue
New-Item -ItemType Directory -Force -Path $stage | Out-Null
Expand-Archive -LiteralPath $zipPath -DestinationPath $stage -Force
$source = $stage
if (Test-Path -LiteralPath (Join-Path $stage 'app\tolvara.exe')) {
  $source = Join-Path $stage 'app'
}
if (-not (Test-Path -LiteralPath (Join-Path $source 'tolvara.exe'))) {
  throw 'Pacote do Tolvara sem tolvara.exe.'
}
New-Item -ItemType Directory -Force -Path $backupRoot | Out-Null
if (Test-Path -LiteralPath $appRoot) {
  Copy-Item -LiteralPath $appRoot -Destination $backup -Recurse -Force
}
New-Item -ItemType Directory -Force -Path $appRoot | Out-Null
Get-ChildItem -LiteralPath $appRoot -Force | Remove-Item -Recurse -Force
Copy-Item -Path (Join-Path $source '*') -Destination $appRoot -Recurse -Force
Set-Content -LiteralPath (Join-Path $appRoot '.delmoraengine-version') -Value '1.0.2+5 d''Avila' -Encoding UTF8
Start-Process -FilePath (Join-Path $appRoot 'tolvara.exe') -WorkingDirectory $appRoot
