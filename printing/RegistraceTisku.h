#pragma once

// Registers the document engine "frmTisk" with Formulare.
void RegistrujTisk();
