#pragma once

// Registers the review form of the web orders with Formulare.
void RegistrujInternet();
