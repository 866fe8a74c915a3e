#pragma once

// Registers the administration forms (code lists, settings, company data, users) and the
// backup and restore commands with the main window's registry; called once at start.
void RegistrujSpravu();
