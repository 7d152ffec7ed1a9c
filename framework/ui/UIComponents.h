// Lets the content name the UI framework's components (window views, script-bound UI behaviours and
// the render-queue keepers) and author their fields. Idempotent; called once at start-up, before any
// template is read.
#pragma once

void RegisterUIComponents();
