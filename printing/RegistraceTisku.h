#pragma once

// Registers the document engine "frmTisk" with Formulare, and the start of the picture decoders
// ahead ("PripravDekodery").
void RegistrujTisk();
