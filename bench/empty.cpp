// The floor: a program that does nothing, built and linked as the tool is.
int main()
{
	return 0;
}
