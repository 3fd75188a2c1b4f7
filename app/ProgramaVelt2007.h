#pragma once

class QApplication;

// The program itself over the application object the caller made: the start-up, the main window and
// the message loop until the user leaves. The program's main runs it, and so do the tests and the
// benchmarks that start the program in their own process. The exit code.
int ExecutaVelt2007(QApplication& Aplicacao);
