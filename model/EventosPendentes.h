#pragma once

// Lets queued events through at most every 20 ms; long runs call it as often as they like.
void ProcessaMensagensPendentes();
