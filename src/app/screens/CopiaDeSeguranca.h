#pragma once
// The menu's backup and restore of the open company (CopiaDaEmpresa): the backup goes
// to the folder "Copias" of the data directory and says where; the restore lets the
// user pick a backup file, asks, closes every screen and the company's connection,
// restores and opens the company again.

class QWidget;

void FazCopiaDeSeguranca();
void RestauraCopiaDeSeguranca(QWidget* pai);
